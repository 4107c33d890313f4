/*
 * Builds a form from one JSON text and checks the UI components read from it, both their plain
 * fields and their references to other nodes. A reference is a path that starts below the root
 * node, and the field decides which component of the named node is stored: a camera, a graphic or
 * a RectTransform. The test finds the same nodes itself through Find and compares pointers.
 * Generated sprites are compared with those the world's UI renderer returns for the same
 * arguments. Some checks read fields the text leaves out, to pin down their defaults.
 */
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_renderer.h"
#include "registry_fixture.h"

namespace {

using namespace registry_test;
using eng::Vec2;

// References point forwards and backwards: the canvas names the camera after it, the slider its
// children, the toggle a grandchild.
constexpr const char* kForm = R"({
  "name": "Form",
  "children": [
    { "name": "Canvas", "layer": "UI", "components": [
        { "type": "RectTransform" },
        { "type": "Canvas", "renderMode": "ScreenSpaceCamera", "sortingOrder": 20, "overrideSorting": true,
          "planeDistance": 5, "worldCamera": "UICamera" },
        { "type": "CanvasScaler", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [720, 1280],
          "matchWidthOrHeight": 1 },
        { "type": "CanvasGroup", "alpha": 0.5, "interactable": false, "blocksRaycasts": false, "ignoreParentGroups": true } ],
      "children": [
        { "name": "Panel", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "pivot": [0.5, 1],
              "anchoredPosition": [10, -20], "sizeDelta": [-40, 300] },
            { "type": "Image", "sprite": "RoundedRect:40", "imageType": "Sliced", "color": "#336699", "raycastTarget": false },
            { "type": "VerticalLayoutGroup", "padding": [1, 2, 3, 4], "spacing": 8, "childAlignment": "MiddleCenter",
              "childControlWidth": false, "childForceExpandHeight": true },
            { "type": "ContentSizeFitter", "verticalFit": "PreferredSize" } ] },
        { "name": "Title", "components": [
            { "type": "RectTransform", "stretch": true },
            { "type": "Text", "text": "<size=40>Ore</size> Rush", "fontSize": 48, "color": [1, 1, 0], "alignment": "UpperRight",
              "wrap": false, "lineSpacing": 1.5, "richText": false, "bestFit": true, "minSize": 12, "maxSize": 60,
              "effect": "Outline", "effectColor": "#000000", "effectDistance": [3, 3], "raycastTarget": false },
            { "type": "LayoutElement", "ignoreLayout": true, "minWidth": 10, "preferredHeight": 80, "flexibleWidth": 1 } ] },
        { "name": "Row", "components": [ { "type": "RectTransform" }, { "type": "HorizontalLayoutGroup", "padding": 6 } ] },
        { "name": "Fill", "components": [
            { "type": "RectTransform" }, { "type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 0.25,
              "fillOrigin": 2, "fillClockwise": false, "sprite": "Circle:64" } ] },
        { "name": "Music", "components": [
            { "type": "RectTransform" }, { "type": "Image", "sprite": "Ring:64:6" },
            { "type": "Toggle", "isOn": false, "graphic": "Canvas/Music/Check/Mark",
              "colors": { "pressed": [0.5, 0.5, 0.5], "fadeDuration": 0 } } ],
          "children": [ { "name": "Check", "components": [ { "type": "RectTransform" } ],
                          "children": [ { "name": "Mark", "components": [ { "type": "RectTransform" },
                                                                          { "type": "Image", "sprite": "Textures/Tick.png",
                                                                            "spriteBorder": [1, 1, 1, 1] } ] } ] } ] },
        { "name": "Progress", "components": [
            { "type": "RectTransform" },
            { "type": "Slider", "minValue": 10, "maxValue": 20, "wholeNumbers": true, "value": 14.6,
              "direction": "BottomToTop", "fillRect": "Canvas/Progress/Fill", "handleRect": "Canvas/Progress/Handle",
              "interactable": false } ],
          "children": [ { "name": "Fill", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
                        { "name": "Handle", "components": [ { "type": "RectTransform" } ] } ] },
        { "name": "Setting", "components": [
            { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button", "targetGraphic": "Canvas/Panel" } ] },
        { "name": "Stick", "components": [
            { "type": "RectTransform", "stretch": true },
            { "type": "Joystick", "radius": 120, "deadZone": 0.2, "floating": false,
              "background": "Canvas/Stick/Bg", "handle": "Canvas/Stick/Bg/Knob" } ],
          "children": [ { "name": "Bg", "components": [ { "type": "RectTransform", "anchoredPosition": [0, 300] } ],
                          "children": [ { "name": "Knob", "components": [ { "type": "RectTransform" } ] } ] } ] } ] },
    { "name": "UICamera", "components": [ { "type": "Camera", "clearFlags": "Depth", "cullingMask": ["UI"] } ] },
    { "name": "Label", "components": [
        { "type": "TextMesh", "text": "$5", "fontSize": 64, "characterSize": 0.05, "color": "#00FF00", "anchor": "LowerCenter",
          "alignment": "Left", "lineSpacing": 1.2, "richText": false, "faceCamera": true, "effect": "Shadow",
          "sortingOrder": 9 } ] }
  ]})";

TEST_F(RegistryTest, UiComponentsGetTheirFieldsAndReferencesFromTheFile) {
  // Registered before the build because the check mark's sprite is made from this texture.
  AddTexture("Textures/Tick.png", {255, 255, 255, 255});
  eng::Node* form = Build(kForm);
  ASSERT_NE(form, nullptr);
  // Find takes a path relative to the node it is called on, so the paths used below start at the
  // canvas or at one of its children, whereas those in the JSON start below the form.
  eng::Node* canvasNode = form->Find("Canvas");

  auto* canvas = canvasNode->GetComponent<eng::Canvas>();
  EXPECT_EQ(canvas->RenderMode(), eng::CanvasRenderMode::ScreenSpaceCamera);
  EXPECT_EQ(canvas->SortingOrder(), 20);
  EXPECT_TRUE(canvas->OverrideSorting());
  EXPECT_FLOAT_EQ(canvas->PlaneDistance(), 5);
  // The camera node stands after the canvas in the file, so this pointer can only be right if
  // references are resolved once the later nodes exist.
  EXPECT_EQ(canvas->WorldCamera(), form->Find("UICamera")->GetComponent<eng::Camera>());
  // The comparison above would also hold with null on both sides. This line rules that out, and
  // the slider and joystick checks below end the same way.
  EXPECT_NE(canvas->WorldCamera(), nullptr);

  auto* scaler = canvasNode->GetComponent<eng::CanvasScaler>();
  EXPECT_EQ(scaler->ScaleMode(), eng::UiScaleMode::ScaleWithScreenSize);
  ExpectVec(scaler->ReferenceResolution(), Vec2(720, 1280));
  // 1 is the far end of the match range, so the value has to come through without being cut short
  // of it.
  EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), 1);

  auto* group = canvasNode->GetComponent<eng::CanvasGroup>();
  // Each of the four group fields is given in the file, with both true and false among the flags,
  // so a mix-up between them has a chance to show.
  EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
  EXPECT_FALSE(group->Interactable());
  EXPECT_FALSE(group->BlocksRaycasts());
  EXPECT_TRUE(group->IgnoreParentGroups());

  eng::Node* panel = canvasNode->Find("Panel");
  auto* rect = panel->GetComponent<eng::RectTransform>();
  ExpectVec(rect->AnchorMin(), Vec2(0, 0.5f));
  ExpectVec(rect->AnchorMax(), Vec2(1, 0.5f));
  ExpectVec(rect->Pivot(), Vec2(0.5f, 1));
  ExpectVec(rect->AnchoredPosition(), Vec2(10, -20));
  // A negative size is valid for a rect and must arrive unclamped.
  ExpectVec(rect->SizeDelta(), Vec2(-40, 300));
  auto* image = panel->GetComponent<eng::Image>();
  // The number after the colon is the argument of the sprite generator: "RoundedRect:40" asks for
  // RoundedRect(40). The sprite set must return the same handle for both requests.
  EXPECT_EQ(image->Sprite(), eng::UiRenderer::Of(world).Sprites().RoundedRect(40));
  EXPECT_EQ(image->Type(), eng::ImageType::Sliced);
  // 33, 66 and 99 in hex are 51, 102 and 153. Divided by 255 they give 0.2, 0.4 and 0.6, and alpha
  // defaults to 1.
  ExpectColor(image->Color(), {0.2f, 0.4f, 0.6f, 1});
  EXPECT_FALSE(image->RaycastTarget());
  auto* column = panel->GetComponent<eng::VerticalLayoutGroup>();
  // Four padding numbers are read in the order left, right, top, bottom. The file uses 1, 2, 3, 4
  // so that any swap of two sides fails here.
  EXPECT_FLOAT_EQ(column->Padding().left, 1);
  EXPECT_FLOAT_EQ(column->Padding().right, 2);
  EXPECT_FLOAT_EQ(column->Padding().top, 3);
  EXPECT_FLOAT_EQ(column->Padding().bottom, 4);
  EXPECT_FLOAT_EQ(column->Spacing(), 8);
  EXPECT_EQ(column->ChildAlignment(), eng::TextAnchor::MiddleCenter);
  EXPECT_FALSE(column->ChildControlWidth());
  EXPECT_TRUE(column->ChildForceExpandHeight());
  EXPECT_EQ(panel->GetComponent<eng::ContentSizeFitter>()->VerticalFit(), eng::FitMode::PreferredSize);
  // Only the vertical fit is in the file, so the horizontal one must stay unconstrained.
  EXPECT_EQ(panel->GetComponent<eng::ContentSizeFitter>()->HorizontalFit(), eng::FitMode::Unconstrained);
  // A single padding number applies to all sides. The bottom is checked because it comes last in
  // the order of four, where a reader that filled only the first would leave it out.
  EXPECT_FLOAT_EQ(canvasNode->Find("Row")->GetComponent<eng::HorizontalLayoutGroup>()->Padding().bottom, 6);

  eng::Node* title = canvasNode->Find("Title");
  auto* titleRect = title->GetComponent<eng::RectTransform>();
  // "stretch" is short for anchors from (0, 0) to (1, 1) with no extra size. The title gives no
  // anchors of its own, so these three values come from that one flag.
  ExpectVec(titleRect->AnchorMin(), Vec2(0, 0));
  ExpectVec(titleRect->AnchorMax(), Vec2(1, 1));
  ExpectVec(titleRect->SizeDelta(), Vec2(0, 0));
  auto* text = title->GetComponent<eng::Text>();
  // The tags are part of the stored string. Neither loading nor the richText setting of false may
  // strip them.
  EXPECT_EQ(text->GetText(), "<size=40>Ore</size> Rush");
  EXPECT_FLOAT_EQ(text->FontSize(), 48);
  // Three numbers again leave alpha at 1.
  ExpectColor(text->Color(), {1, 1, 0, 1});
  EXPECT_EQ(text->Alignment(), eng::TextAnchor::UpperRight);
  EXPECT_FALSE(text->Wrap());
  EXPECT_FLOAT_EQ(text->LineSpacing(), 1.5f);
  EXPECT_FALSE(text->RichText());
  EXPECT_TRUE(text->BestFit());
  EXPECT_FLOAT_EQ(text->MinSize(), 12);
  EXPECT_FLOAT_EQ(text->MaxSize(), 60);
  // The three effect keys of the file are gathered in one value, read here as effect, colour and
  // distance.
  EXPECT_EQ(text->Effect().effect, eng::TextEffect::Outline);
  ExpectColor(text->Effect().color, eng::Color::Black());
  ExpectVec(text->Effect().distance, Vec2(3, 3));
  EXPECT_FALSE(text->RaycastTarget());
  auto* element = title->GetComponent<eng::LayoutElement>();
  EXPECT_TRUE(element->IgnoreLayout());
  EXPECT_FLOAT_EQ(element->MinWidth(), 10);
  EXPECT_FLOAT_EQ(element->PreferredHeight(), 80);
  EXPECT_FLOAT_EQ(element->FlexibleWidth(), 1);
  // minHeight is not in the file and reads as -1. That keeps a field left out distinct from one
  // set to 0, so a change of this default would alter what a bare LayoutElement means.
  EXPECT_FLOAT_EQ(element->MinHeight(), -1);

  // Two nodes are called "Fill". This is the one directly under the canvas; the slider's fill lies
  // one level deeper and is reached through "Progress".
  auto* fill = canvasNode->Find("Fill")->GetComponent<eng::Image>();
  EXPECT_EQ(fill->Sprite(), eng::UiRenderer::Of(world).Sprites().Circle(64));
  EXPECT_EQ(fill->Type(), eng::ImageType::Filled);
  EXPECT_EQ(fill->Method(), eng::FillMethod::Radial360);
  EXPECT_FLOAT_EQ(fill->FillAmount(), 0.25f);
  // The origin is a plain number in the file, unlike the fill method, which is written by name.
  EXPECT_EQ(fill->FillOrigin(), 2);
  EXPECT_FALSE(fill->FillClockwise());

  eng::Node* music = canvasNode->Find("Music");
  // Two arguments follow the name here, again split by colons: "Ring:64:6" becomes Ring(64, 6).
  EXPECT_EQ(music->GetComponent<eng::Image>()->Sprite(), eng::UiRenderer::Of(world).Sprites().Ring(64, 6));
  auto* toggle = music->GetComponent<eng::Toggle>();
  // The mark is a grandchild of the toggle and is built after it. The toggle can therefore hide it
  // only once the "graphic" path has been resolved, which the FadeAlpha check below depends on.
  auto* mark = music->Find("Check/Mark")->GetComponent<eng::Image>();
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_EQ(toggle->CheckGraphic(), mark);
  EXPECT_FLOAT_EQ(mark->FadeAlpha(), 0);  // off: the check mark is hidden
  // The "colors" object changes only the entries it names. Pressed and fadeDuration come from the
  // file, while normal must still equal that of a default ColorBlock.
  ExpectColor(toggle->Colors().pressed, {0.5f, 0.5f, 0.5f, 1});
  EXPECT_FLOAT_EQ(toggle->Colors().fadeDuration, 0);
  ExpectColor(toggle->Colors().normal, eng::ColorBlock{}.normal);
  // Asserted because the next two lines read through the sprite.
  ASSERT_NE(mark->Sprite(), nullptr);
  // The scene gives the path and the border but no size, so 2 x 2 has to come from the texture.
  // With a border of 1 on each side, the borders meet in the middle.
  ExpectVec(mark->Sprite()->Size(), Vec2(2, 2));
  EXPECT_FLOAT_EQ(mark->Sprite()->Border().top, 1);

  eng::Node* progress = canvasNode->Find("Progress");
  auto* slider = progress->GetComponent<eng::Slider>();
  EXPECT_FLOAT_EQ(slider->MinValue(), 10);
  EXPECT_FLOAT_EQ(slider->MaxValue(), 20);
  EXPECT_TRUE(slider->WholeNumbers());
  // 14.6 lies within 10 to 20, and wholeNumbers rounds it to the nearest, 15. Cutting off the
  // fraction would give 14.
  EXPECT_FLOAT_EQ(slider->Value(), 15);
  EXPECT_EQ(slider->Direction(), eng::SliderDirection::BottomToTop);
  // Switching off interaction does not keep the file from setting the value checked above.
  EXPECT_FALSE(slider->Interactable());
  // Both paths name children of the slider, built after it. The whole path counts, since
  // "Canvas/Fill" would lead to the other fill image.
  EXPECT_EQ(slider->FillRect(), progress->Find("Fill")->GetComponent<eng::RectTransform>());
  EXPECT_EQ(slider->HandleRect(), progress->Find("Handle")->GetComponent<eng::RectTransform>());
  EXPECT_NE(slider->FillRect(), nullptr);

  // The Setting node has an Image of its own, but the explicit "Canvas/Panel" must win, so the
  // target is the panel's image fetched earlier.
  EXPECT_EQ(canvasNode->Find("Setting")->GetComponent<eng::Button>()->TargetGraphic(), image);

  eng::Node* stick = canvasNode->Find("Stick");
  auto* joystick = stick->GetComponent<eng::Joystick>();
  EXPECT_FLOAT_EQ(joystick->Radius(), 120);
  EXPECT_FLOAT_EQ(joystick->DeadZone(), 0.2f);
  EXPECT_FALSE(joystick->Floating());
  // Background and handle are nested, the knob inside the background, and each is found by its
  // full path.
  EXPECT_EQ(joystick->Background(), stick->Find("Bg")->GetComponent<eng::RectTransform>());
  EXPECT_EQ(joystick->Handle(), stick->Find("Bg/Knob")->GetComponent<eng::RectTransform>());
  EXPECT_NE(joystick->Handle(), nullptr);

  auto* label = form->Find("Label")->GetComponent<eng::TextMesh>();
  // The leading dollar sign is ordinary text and must come through unchanged.
  EXPECT_EQ(label->GetText(), "$5");
  EXPECT_EQ(label->FontSize(), 64);
  EXPECT_FLOAT_EQ(label->CharacterSize(), 0.05f);
  ExpectColor(label->Color(), eng::Color::Green());
  // Anchor and alignment are separate fields of separate enums here. On the Text component above,
  // "alignment" takes a TextAnchor instead, so the same key is parsed differently for the two
  // types.
  EXPECT_EQ(label->Anchor(), eng::TextAnchor::LowerCenter);
  EXPECT_EQ(label->Alignment(), eng::TextAlignment::Left);
  EXPECT_FLOAT_EQ(label->LineSpacing(), 1.2f);
  EXPECT_FALSE(label->RichText());
  EXPECT_TRUE(label->FaceCamera());
  // The effect can be given by name alone; its colour and distance are not in the file for this
  // label.
  EXPECT_EQ(label->Effect().effect, eng::TextEffect::Shadow);
  EXPECT_EQ(label->SortingOrder(), 9);
}

}  // namespace
