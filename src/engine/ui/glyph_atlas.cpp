/*
 * Packs glyph bitmaps into texture pages, left to right along shelves, and copies their texels in.
 * A caller gets a slot from Allocate, then passes it to Blit, which marks the rows it wrote dirty.
 * Only the newest page is tried, so room left in older ones stays unused.
 */
#include "engine/ui/glyph_atlas.h"

#include <string>

#include "engine/core/log.h"

namespace eng {

bool GlyphAtlas::AllocateIn(Page& page, int w, int h, Slot& slot) {
  const int pw = w + 2, ph = h + 2;
  if (page.cursorX + pw > kPageSize) {
    page.shelfY += page.shelfHeight;
    page.shelfHeight = 0;
    page.cursorX = 1;
  }
  // Checked after the shelf change, so a false return leaves the slot untouched but may have
  // closed the shelf.
  if (page.shelfY + ph > kPageSize || page.cursorX + pw > kPageSize) return false;
  slot.page = page.texture.get();
  slot.x = page.cursorX + 1;
  slot.y = page.shelfY + 1;
  page.cursorX += pw;
  if (ph > page.shelfHeight) page.shelfHeight = ph;
  return true;
}

bool GlyphAtlas::Allocate(int w, int h, Slot& slot) {
  // A fresh page starts at 1: a side of 1020 ends at 1 + 1022 = 1023 and fits, so the final
  // AllocateIn succeeds.
  if (w + 4 > kPageSize || h + 4 > kPageSize) return false;
  if (!pages_.empty() && AllocateIn(pages_.back(), w, h, slot)) return true;
  if (pages_.size() >= kMaxPages) {
    if (!fullWarned_) {
      Log::Warning("Glyph atlas is full ({} pages of {} x {}): glyphs not drawn yet stay blank", kMaxPages, kPageSize,
                   kPageSize);
    }
    fullWarned_ = true;
    return false;
  }
  Page page;
  page.texture = std::make_unique<PixelTexture>(kPageSize, kPageSize, PixelFormat::Alpha8);
  page.texture->SetName("glyph atlas page " + std::to_string(pages_.size() + 1));
  pages_.push_back(std::move(page));
  return AllocateIn(pages_.back(), w, h, slot);
}

void GlyphAtlas::Blit(const Slot& slot, const std::uint8_t* rows, int w, int h, int pitch) {
  if (!slot.page || w <= 0 || h <= 0) return;
  std::uint8_t* dst = slot.page->Pixels();
  for (int r = 0; r < h; ++r) {
    const std::uint8_t* src = rows + static_cast<ptrdiff_t>(r) * pitch;
    // With h = 3, source row 0 lands at slot.y + 2 and row 2 at slot.y.
    std::uint8_t* row = dst + static_cast<size_t>(slot.y + h - 1 - r) * kPageSize + slot.x;
    for (int c = 0; c < w; ++c) row[c] = src[c];
  }
  slot.page->MarkDirty(slot.y, slot.y + h);
}

}  // namespace eng
