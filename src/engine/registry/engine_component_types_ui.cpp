/*
 * Fills UI components from JSON. Each reader takes named fields through a FieldReader and passes
 * them to the component's setters, and RegisterUiComponents binds each reader to the type name
 * used in the data. The fallback for a missing field is mostly the component's present value, so a
 * file need only state what differs. Fields common to several types are read by shared readers
 * that the specific ones call first, and links to other components are handed over as callbacks.
 * Reading an image also needs the asset loader, because its sprite may be a texture path. Mistakes
 * go to FieldReader::Fail, and reading then goes on with the next field.
 */
#include <nlohmann/json.hpp>

#include <charconv>

#include "engine/registry/engine_component_types.h"
#include "engine/registry/engine_component_types_fields.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/builtin_sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/pointer_listener.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_renderer.h"

namespace eng {
namespace {

using nlohmann::json;
using registry_detail::EnumNames;
using registry_detail::ReadEnum;
using registry_detail::ReadNested;

// One table serves the alignment of Text, the child alignment of layout groups and the anchor of
// TextMesh, so a name added here is accepted in all three.
const EnumNames<TextAnchor> kAnchors = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight},
};

const EnumNames<FitMode> kFitModes = {{"Unconstrained", FitMode::Unconstrained},
                                      {"MinSize", FitMode::MinSize},
                                      {"PreferredSize", FitMode::PreferredSize}};

void ReadRect(RectTransform& c, FieldReader& f) {
  // Stretching first, so that offsets or a size given beside it adjust the filled rect.
  if (f.Bool("stretch", false)) c.Stretch();
  // The fallbacks are read after a possible Stretch(), so they are the values it left: "stretch"
  // with only "anchorMax" moves that one corner and keeps the rest of the stretched rect.
  c.SetAnchorMin(f.Vec2("anchorMin", c.AnchorMin()));
  c.SetAnchorMax(f.Vec2("anchorMax", c.AnchorMax()));
  c.SetPivot(f.Vec2("pivot", c.Pivot()));
  // These four are written only when the file has them, because there is no fallback to pass and
  // an unconditional call would overwrite the rect with a value nobody stated. They are applied in
  // this order whatever their order in the JSON, and after the anchors and pivot.
  if (f.Has("sizeDelta")) c.SetSizeDelta(f.Vec2("sizeDelta"));
  if (f.Has("anchoredPosition")) c.SetAnchoredPosition(f.Vec2("anchoredPosition"));
  if (f.Has("offsetMin")) c.SetOffsetMin(f.Vec2("offsetMin"));
  if (f.Has("offsetMax")) c.SetOffsetMax(f.Vec2("offsetMax"));
}

void ReadCanvas(Canvas& c, FieldReader& f) {
  // The fallback is a fixed mode and not the canvas's own, so a missing "renderMode" does set
  // ScreenSpaceCamera. The sorting order below likewise becomes 0 when it is left out.
  c.SetRenderMode(ReadEnum<CanvasRenderMode>(f, "renderMode", CanvasRenderMode::ScreenSpaceCamera,
                                             {{"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
                                              {"ScreenSpaceCamera", CanvasRenderMode::ScreenSpaceCamera},
                                              {"WorldSpace", CanvasRenderMode::WorldSpace}}));
  c.SetSortingOrder(f.Int("sortingOrder", 0));
  c.SetOverrideSorting(f.Bool("overrideSorting", c.OverrideSorting()));
  c.SetPlaneDistance(f.Float("planeDistance", c.PlaneDistance()));
  // The camera arrives through a callback and not as a result, so nothing after this line may
  // count on it being set. The callback refers to the canvas, which must be alive when it runs.
  f.ComponentRef<Camera>("worldCamera", [&c](Camera* camera) { c.SetWorldCamera(camera); });
}

void ReadScaler(CanvasScaler& c, FieldReader& f) {
  // The settings of both modes are read whichever mode is chosen, so a reference resolution given
  // beside ConstantPixelSize is stored and not reported.
  c.SetScaleMode(ReadEnum<UiScaleMode>(f, "scaleMode", c.ScaleMode(),
                                       {{"ConstantPixelSize", UiScaleMode::ConstantPixelSize},
                                        {"ScaleWithScreenSize", UiScaleMode::ScaleWithScreenSize}}));
  c.SetReferenceResolution(f.Vec2("referenceResolution", c.ReferenceResolution()));
  c.SetMatchWidthOrHeight(f.Float("matchWidthOrHeight", c.MatchWidthOrHeight()));
  c.SetScaleFactor(f.Float("scaleFactor", c.ScaleFactor()));
  c.SetDynamicPixelsPerUnit(f.Float("dynamicPixelsPerUnit", c.DynamicPixelsPerUnit()));
}

void ReadGroup(CanvasGroup& c, FieldReader& f) {
  c.SetAlpha(f.Float("alpha", c.Alpha()));
  c.SetInteractable(f.Bool("interactable", c.Interactable()));
  c.SetBlocksRaycasts(f.Bool("blocksRaycasts", c.BlocksRaycasts()));
  c.SetIgnoreParentGroups(f.Bool("ignoreParentGroups", c.IgnoreParentGroups()));
}

// Reads the fields of the base that Image and Text share; both call it before their own fields.
// TextMesh does not pass through here and reads its colour itself.
void ReadGraphic(Graphic& c, FieldReader& f) {
  c.SetColor(f.Color("color", c.Color()));
  c.SetRaycastTarget(f.Bool("raycastTarget", c.RaycastTarget()));
}

// "<Kind>:<n>[:<m>]" with whole numbers above 0; false when `text` is not of that form.
bool ParseBuiltin(std::string_view text, std::string_view kind, int count, int* out) {
  // The size test keeps text[kind.size()] inside the text, so a bare "Circle" is refused. The
  // colon test refuses longer words that merely begin with the kind, such as "Circles:64".
  if (!text.starts_with(kind) || text.size() <= kind.size() || text[kind.size()] != ':') return false;
  std::string_view rest = text.substr(kind.size() + 1);
  // For "Ring:64:6" with a count of 2, `rest` starts as "64:6". The first pass stores 64, leaves
  // ":6" and drops the colon; the second stores 6 and leaves nothing, so the answer is true.
  for (int i = 0; i < count; ++i) {
    const char* end = rest.data() + rest.size();
    auto [ptr, ec] = std::from_chars(rest.data(), end, out[i]);
    // from_chars reports an error for an empty text, a leading space or a number too large for
    // int. It does accept a minus sign, so zero and negative numbers need the second test.
    if (ec != std::errc() || out[i] <= 0) return false;
    rest.remove_prefix(static_cast<size_t>(ptr - rest.data()));
    if (i + 1 < count) {
      if (rest.empty() || rest.front() != ':') return false;
      rest.remove_prefix(1);
    }
  }
  // Anything left over makes the form wrong, as in "Circle:64px" or "Circle:64:6". On false, `out`
  // may already hold some numbers, so callers use it only after true.
  return rest.empty();
}

// A built-in sprite ("RoundedRect:40", "Circle:64", "Ring:64:6") or a texture by path, whose 9-slice
// border "spriteBorder" ([left, bottom, right, top] texels) may give.
void ReadImageSprite(Image& c, FieldReader& f, const EngineComponentAssets& assets) {
  // Presence is kept apart from the value, so that even a border of four zeros is reported where
  // no border may be given.
  const bool hasBorder = f.Has("spriteBorder");
  const Vec4 border = f.Vec4("spriteBorder");
  const json& v = f.Json("sprite");
  // A null sprite leaves the image's current one in place. It is a mistake only when a border was
  // given, since there is then no texture to apply it to.
  if (v.is_null()) {
    if (hasBorder) f.Fail("spriteBorder", "a border needs a texture \"sprite\"");
    return;
  }
  // The type is tested before get_ref, which throws when the value is not a string.
  if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
    f.Fail("sprite",
           "expected \"RoundedRect:<radius>\", \"Circle:<diameter>\", \"Ring:<diameter>:<width>\" or a texture path");
    return;
  }
  const std::string text = v.get<std::string>();
  int n[2] = {0, 0};
  std::shared_ptr<UiSprite> builtin;
  // The built-in sprites come from the UI renderer of the image's world, so the image must already
  // belong to a world when it is read.
  BuiltinSprites& sprites = UiRenderer::Of(c.GetWorld()).Sprites();
  if (ParseBuiltin(text, "RoundedRect", 1, n)) {
    builtin = sprites.RoundedRect(n[0]);
  } else if (ParseBuiltin(text, "Circle", 1, n)) {
    builtin = sprites.Circle(n[0]);
  } else if (ParseBuiltin(text, "Ring", 2, n)) {
    builtin = sprites.Ring(n[0], n[1]);
  } else if (text.starts_with("RoundedRect:") || text.starts_with("Circle:") || text.starts_with("Ring:")) {
    // Reached when the prefix fits but the numbers do not, as in "Circle:0" or "Ring:64". Without
    // this branch such a text would be looked up as a path and reported as a missing texture.
    // "Circle.png" has no colon after the word and goes on to the lookup.
    f.Fail("sprite", "'" + text + "': a built-in sprite takes whole numbers above 0 (\"Ring:<diameter>:<width>\")");
    return;
  }
  if (builtin) {
    // The surplus border is reported but does not stop the sprite from being set.
    if (hasBorder) f.Fail("spriteBorder", "a built-in sprite has its own border");
    c.SetSprite(std::move(builtin));
    return;
  }
  // The loader may be empty, and then every path is reported as not found.
  std::shared_ptr<Texture2D> texture = assets.texture ? assets.texture(text) : nullptr;
  if (!texture) {
    f.Fail("sprite", "texture '" + text + "' not found");
    return;
  }
  std::vector<std::uint8_t> rgba;
  // Four bytes per pixel, so a 64 x 64 texture reserves 16384 bytes and the loop below never
  // reallocates. The bytes are a copy in r, g, b, a order with the pixels in their original
  // sequence, so later changes to the source texture do not reach the sprite.
  rgba.reserve(texture->Pixels().size() * 4);
  for (const Color32& p : texture->Pixels()) rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
  auto uiTexture = PixelTexture::FromPixels(texture->Width(), texture->Height(), std::move(rgba));
  if (!uiTexture) {
    f.Fail("sprite", "texture '" + text + "' has no pixels");
    return;
  }
  // The border passes in the order of the JSON field: x is left, y bottom, z right and w top.
  c.SetSprite(UiSprite::FromTexture(std::move(uiTexture), {border.x, border.y, border.z, border.w}));
}

void ReadImage(Image& c, FieldReader& f, const EngineComponentAssets& assets) {
  ReadGraphic(c, f);
  // A sprite that cannot be read only ends this call. The fields below are still applied, so one
  // pass can report several mistakes.
  ReadImageSprite(c, f, assets);
  // The fallback is asked for after the sprite was set, so it is the type the image has at that
  // point.
  c.SetType(ReadEnum<ImageType>(
      f, "imageType", c.Type(),
      {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}}));
  // The fill settings are stored for every image type, so code that later switches the image to
  // Filled finds them in place.
  c.SetFillMethod(ReadEnum<FillMethod>(f, "fillMethod", c.Method(),
                                       {{"Horizontal", FillMethod::Horizontal},
                                        {"Vertical", FillMethod::Vertical},
                                        {"Radial360", FillMethod::Radial360}}));
  c.SetFillAmount(f.Float("fillAmount", c.FillAmount()));
  c.SetFillOrigin(f.Int("fillOrigin", c.FillOrigin()));
  c.SetFillClockwise(f.Bool("fillClockwise", c.FillClockwise()));
  c.SetFillCenter(f.Bool("fillCenter", c.FillCenter()));
  c.SetPreserveAspect(f.Bool("preserveAspect", c.PreserveAspect()));
  c.SetPixelsPerUnitMultiplier(f.Float("pixelsPerUnitMultiplier", c.PixelsPerUnitMultiplier()));
}

// "effect": "Outline" / "Shadow" / "None", with "effectColor" and "effectDistance".
TextEffectStyle ReadEffect(FieldReader& f, const TextEffectStyle& now) {
  // Works on a copy, so the component keeps its old effect until the caller passes the result to
  // SetEffect. The three fields are independent: giving only "effectColor" keeps the present
  // effect and distance. Text and TextMesh both use it.
  TextEffectStyle style = now;
  style.effect = ReadEnum<TextEffect>(
      f, "effect", now.effect,
      {{"None", TextEffect::None}, {"Outline", TextEffect::Outline}, {"Shadow", TextEffect::Shadow}});
  style.color = f.Color("effectColor", now.color);
  style.distance = f.Vec2("effectDistance", now.distance);
  return style;
}

void ReadText(Text& c, FieldReader& f) {
  ReadGraphic(c, f);
  c.SetText(f.String("text", c.GetText()));
  c.SetFontSize(f.Float("fontSize", c.FontSize()));
  c.SetAlignment(ReadEnum<TextAnchor>(f, "alignment", c.Alignment(), kAnchors));
  c.SetWrap(f.Bool("wrap", c.Wrap()));
  c.SetLineSpacing(f.Float("lineSpacing", c.LineSpacing()));
  c.SetRichText(f.Bool("richText", c.RichText()));
  c.SetBestFit(f.Bool("bestFit", c.BestFit()));
  // The size limits are read even when "bestFit" is off, so turning it on later uses the file's
  // limits.
  c.SetMinSize(f.Float("minSize", c.MinSize()));
  c.SetMaxSize(f.Float("maxSize", c.MaxSize()));
  c.SetEffect(ReadEffect(f, c.Effect()));
}

// This is all that a Button reads, and the first step for Toggle and Slider.
void ReadSelectable(Selectable& c, FieldReader& f) {
  c.SetInteractable(f.Bool("interactable", c.Interactable()));
  f.ComponentRef<Graphic>("targetGraphic", [&c](Graphic* g) { c.SetTargetGraphic(g); });
  const json& colors = f.Json("colors");
  // Without "colors" the whole block stays as it is.
  if (colors.is_null()) return;
  ReadNested(f, "colors", "", colors, [&](FieldReader& b) {
    // Starting from the current block lets the file name a few states only: with just "pressed"
    // given, the other colours and the fade time are written back unchanged. The block is set
    // once, after every field is read.
    ColorBlock block = c.Colors();
    block.normal = b.Color("normal", block.normal);
    block.highlighted = b.Color("highlighted", block.highlighted);
    block.pressed = b.Color("pressed", block.pressed);
    block.disabled = b.Color("disabled", block.disabled);
    block.fadeDuration = b.Float("fadeDuration", block.fadeDuration);
    c.SetColors(block);
  });
}

void ReadToggle(Toggle& c, FieldReader& f) {
  ReadSelectable(c, f);
  // Set through the setter that does not notify, so that loading a toggle is not announced as a
  // change of its state.
  c.SetIsOnWithoutNotify(f.Bool("isOn", c.IsOn()));
  f.ComponentRef<Graphic>("graphic", [&c](Graphic* g) { c.SetCheckGraphic(g); });
  f.ComponentRef<RectTransform>("knob", [&c](RectTransform* rt) { c.SetKnob(rt); });
}

void ReadSlider(Slider& c, FieldReader& f) {
  ReadSelectable(c, f);
  // Both limits must be in place before the value. If the range were still 0..1 when a value of 5
  // meant for 0..10 arrived, it would be cut to 1.
  c.SetMinValue(f.Float("minValue", c.MinValue()));
  c.SetMaxValue(f.Float("maxValue", c.MaxValue()));
  // Also before the value, so that the value is taken under the slider's final settings.
  c.SetWholeNumbers(f.Bool("wholeNumbers", c.WholeNumbers()));
  c.SetDirection(ReadEnum<SliderDirection>(f, "direction", c.Direction(),
                                           {{"LeftToRight", SliderDirection::LeftToRight},
                                            {"RightToLeft", SliderDirection::RightToLeft},
                                            {"BottomToTop", SliderDirection::BottomToTop},
                                            {"TopToBottom", SliderDirection::TopToBottom}}));
  // After the range, which clamps it.
  c.SetValueWithoutNotify(f.Float("value", c.Value()));
  f.ComponentRef<RectTransform>("fillRect", [&c](RectTransform* rt) { c.SetFillRect(rt); });
  f.ComponentRef<RectTransform>("handleRect", [&c](RectTransform* rt) { c.SetHandleRect(rt); });
}

// Falling back to the element's own sizes matters here: a fallback of 0 would turn a size the file
// leaves out into a stated size of 0.
void ReadLayoutElement(LayoutElement& c, FieldReader& f) {
  c.SetIgnoreLayout(f.Bool("ignoreLayout", c.IgnoreLayout()));
  c.SetMinWidth(f.Float("minWidth", c.MinWidth()));
  c.SetMinHeight(f.Float("minHeight", c.MinHeight()));
  c.SetPreferredWidth(f.Float("preferredWidth", c.PreferredWidth()));
  c.SetPreferredHeight(f.Float("preferredHeight", c.PreferredHeight()));
  c.SetFlexibleWidth(f.Float("flexibleWidth", c.FlexibleWidth()));
  c.SetFlexibleHeight(f.Float("flexibleHeight", c.FlexibleHeight()));
}

// "padding": one number for every side, or [left, right, top, bottom].
void ReadLayoutGroup(LayoutGroup& c, FieldReader& f) {
  const json& padding = f.Json("padding");
  // Integers and fractions both count as numbers, so 8 and 8.0 each give 8 on all four sides.
  if (padding.is_number()) {
    const float p = padding.get<float>();
    c.SetPadding({p, p, p, p});
  } else if (padding.is_array() && padding.size() == 4 && padding[0].is_number() && padding[1].is_number() &&
             padding[2].is_number() && padding[3].is_number()) {
    // The order is left, right, top, bottom, which differs from an image's "spriteBorder". The
    // length was tested before the elements, since indexing a const JSON array past its end is
    // undefined.
    c.SetPadding({padding[0].get<float>(), padding[1].get<float>(), padding[2].get<float>(), padding[3].get<float>()});
  } else if (!padding.is_null()) {
    // A wrong form, such as three numbers or a string among four, keeps the group's present
    // padding, and the remaining fields are still read.
    f.Fail("padding", "expected a number or [left, right, top, bottom]");
  }
  c.SetSpacing(f.Float("spacing", c.Spacing()));
  c.SetChildAlignment(ReadEnum<TextAnchor>(f, "childAlignment", c.ChildAlignment(), kAnchors));
  c.SetChildControlWidth(f.Bool("childControlWidth", c.ChildControlWidth()));
  c.SetChildControlHeight(f.Bool("childControlHeight", c.ChildControlHeight()));
  c.SetChildForceExpandWidth(f.Bool("childForceExpandWidth", c.ChildForceExpandWidth()));
  c.SetChildForceExpandHeight(f.Bool("childForceExpandHeight", c.ChildForceExpandHeight()));
}

void ReadFitter(ContentSizeFitter& c, FieldReader& f) {
  c.SetHorizontalFit(ReadEnum<FitMode>(f, "horizontalFit", c.HorizontalFit(), kFitModes));
  c.SetVerticalFit(ReadEnum<FitMode>(f, "verticalFit", c.VerticalFit(), kFitModes));
}

void ReadTextMesh(TextMesh& c, FieldReader& f) {
  c.SetText(f.String("text", c.GetText()));
  // A whole number here, whereas the "fontSize" of Text may have a fraction.
  c.SetFontSize(f.Int("fontSize", c.FontSize()));
  c.SetCharacterSize(f.Float("characterSize", c.CharacterSize()));
  c.SetColor(f.Color("color", c.Color()));
  c.SetAnchor(ReadEnum<TextAnchor>(f, "anchor", c.Anchor(), kAnchors));
  // "alignment" takes three names here, while in Text the same field takes the nine anchor names.
  // The nine belong to "anchor" in this component.
  c.SetAlignment(ReadEnum<TextAlignment>(
      f, "alignment", c.Alignment(),
      {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}}));
  c.SetLineSpacing(f.Float("lineSpacing", c.LineSpacing()));
  c.SetRichText(f.Bool("richText", c.RichText()));
  c.SetFaceCamera(f.Bool("faceCamera", c.FaceCamera()));
  c.SetEffect(ReadEffect(f, c.Effect()));
  c.SetSortingOrder(f.Int("sortingOrder", c.SortingOrder()));
}

void ReadJoystick(Joystick& c, FieldReader& f) {
  // Unlike the fields after it, the radius falls back to 0 and not to the joystick's own value, so
  // leaving it out overwrites what was there.
  c.SetRadius(f.Float("radius", 0.0f));
  c.SetDeadZone(f.Float("deadZone", c.DeadZone()));
  c.SetFloating(f.Bool("floating", c.Floating()));
  f.ComponentRef<RectTransform>("background", [&c](RectTransform* rt) { c.SetBackground(rt); });
  f.ComponentRef<RectTransform>("handle", [&c](RectTransform* rt) { c.SetHandle(rt); });
}

}  // namespace

bool RegisterUiComponents(ComponentRegistry& registry, const EngineComponentAssets& assets) {
  // Collected with &= and not &&, so a registration that fails does not keep the later ones from
  // being tried. The answer is true only when all of them succeeded.
  bool ok = true;
  ok &= registry.Register<RectTransform>("RectTransform", ReadRect);
  ok &= registry.Register<Canvas>("Canvas", ReadCanvas);
  ok &= registry.Register<CanvasScaler>("CanvasScaler", ReadScaler);
  ok &= registry.Register<CanvasGroup>("CanvasGroup", ReadGroup);
  // The assets are captured by copy, because the reader is kept by the registry and may run after
  // the caller's object is gone.
  ok &= registry.Register<Image>("Image", [assets](Image& c, FieldReader& f) { ReadImage(c, f, assets); });
  ok &= registry.Register<Text>("Text", ReadText);
  // The lambda gives the registry a function for the exact type, while the shared reader takes the
  // base class. The two layout groups below do the same.
  ok &= registry.Register<Button>("Button", [](Button& c, FieldReader& f) { ReadSelectable(c, f); });
  ok &= registry.Register<Toggle>("Toggle", ReadToggle);
  ok &= registry.Register<Slider>("Slider", ReadSlider);
  ok &= registry.Register<LayoutElement>("LayoutElement", ReadLayoutElement);
  ok &= registry.Register<HorizontalLayoutGroup>(
      "HorizontalLayoutGroup", [](HorizontalLayoutGroup& c, FieldReader& f) { ReadLayoutGroup(c, f); });
  ok &= registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup",
                                               [](VerticalLayoutGroup& c, FieldReader& f) { ReadLayoutGroup(c, f); });
  ok &= registry.Register<ContentSizeFitter>("ContentSizeFitter", ReadFitter);
  ok &= registry.Register<TextMesh>("TextMesh", ReadTextMesh);
  ok &= registry.Register<Joystick>("Joystick", ReadJoystick);
  // These last two are registered by name alone, with no reader for fields of their own.
  ok &= registry.Register<EventSystem>("EventSystem");
  ok &= registry.Register<PointerListener>("PointerListener");
  return ok;
}

}  // namespace eng
