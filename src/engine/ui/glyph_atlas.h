// Pages of glyph coverage (one byte per texel) packed in shelves; a new page opens when one is full,
// up to kMaxPages. A full atlas refuses new glyphs (warned once), which then draw as nothing: texts of
// many distinct characters at many sizes cannot grow it without end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/pixel_texture.h"

namespace eng {

class GlyphAtlas {
 public:
  static constexpr int kPageSize = 1024;
  // 8 MB of coverage; the game's own texts fill about a page.
  static constexpr std::size_t kMaxPages = 8;

  struct Slot {
    PixelTexture* page = nullptr;
    int x = 0, y = 0;  // texel of the lower-left corner
  };
  // Room for a w x h bitmap (plus a texel of padding around it); false when it cannot fit any page
  // or the atlas is full.
  bool Allocate(int w, int h, Slot& slot);
  // Copies a bitmap whose rows run top-down (FreeType's order) into a slot, flipped to GL's order.
  static void Blit(const Slot& slot, const std::uint8_t* rows, int w, int h, int pitch);
  size_t PageCount() const { return pages_.size(); }

 private:
  struct Page {
    std::unique_ptr<PixelTexture> texture;
    int shelfY = 1;  // bottom of the open shelf
    int shelfHeight = 0;
    int cursorX = 1;
  };
  bool AllocateIn(Page& page, int w, int h, Slot& slot);
  std::vector<Page> pages_;
  bool fullWarned_ = false;
};

}  // namespace eng
