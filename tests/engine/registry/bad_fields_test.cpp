/*
 * Loads a small prefab with one faulty component for each case and checks that the loader refuses
 * the whole file. A refusal has three parts: Build returns null, an error names the place and the
 * problem, and the world keeps no node from the file. The cases are rows of a parameterised test,
 * so each runs and fails under its own name, and covering another fault takes a new row rather
 * than new test code.
 */
#include "registry_fixture.h"

namespace {

using namespace registry_test;

struct BadField {
  // Also becomes the test's name, with other characters than letters and digits turned into
  // underscores. GoogleTest needs those names to be unique, so two rows may not differ only in
  // punctuation.
  const char* what;
  const char* component;  // the JSON of the one component on node "Root/Part"
  // Looked for as a part of the logged text. The first row spells out file, node, component and
  // field, while later rows begin at the component or field and may stop before the end, so
  // rewording a part they leave out does not break them.
  const char* message;
};

// Takes the world and Build from the shared fixture and adds only the parameter, so every row
// starts from a fresh fixture.
class BadFields : public RegistryTest, public ::testing::WithParamInterface<BadField> {};

TEST_P(BadFields, FailTheFileNamingTheField) {
  const BadField& c = GetParam();
  // Must exist before Build runs, since the error is logged during the load.
  eng::LogCapture log;
  // The component sits on a child so that the error has to give a path, 'Root/Part', and not just
  // a node name. The second argument is the file name that messages start with.
  eng::Node* root = Build(
      std::string(R"({ "name": "Root", "children": [ { "name": "Part", "components": [ )") + c.component + " ] } ] }",
      "Vehicle.prefab");
  EXPECT_EQ(root, nullptr);
  // On failure the last logged text is printed next to the case. The check for an empty log comes
  // first because back() on an empty list is undefined.
  EXPECT_TRUE(log.Contains(c.message, eng::LogLevel::Error))
      << c.what << "\nlogged: " << (log.Entries().empty() ? "" : log.Entries().back().text);
  // A null result alone would not show this: nodes made before the faulty field was reached must
  // be gone as well.
  EXPECT_EQ(world.RootCount(), 0u);
}

// Field paths count list items from 0, so 'materials[1].shader' is the second material; the empty
// first one is accepted. A short form is reported under its full field, as "mesh": "torus" is
// under 'mesh.primitive'. In the world camera row, '.' is found, being the node itself, but it has
// no Camera, which gives a different error from a node that is not found.
INSTANTIATE_TEST_SUITE_P(
    Values, BadFields,
    ::testing::Values(
        BadField{"unknown shader", R"({ "type": "MeshRenderer", "materials": [ {}, { "shader": "Toon" } ] })",
                 "Vehicle.prefab: node 'Root/Part', component MeshRenderer, field 'materials[1].shader': unknown value "
                 "'Toon' (one of Lit, Unlit, Sector, Depth)"},
        BadField{"shader not a name", R"({ "type": "MeshRenderer", "materials": [ { "shader": 2 } ] })",
                 "field 'materials[0].shader': expected one of Lit, Unlit, Sector, Depth"},
        BadField{"misspelt material field", R"({ "type": "MeshRenderer", "materials": [ { "colour": "#FFFFFF" } ] })",
                 "component MeshRenderer, field 'materials[0].colour': unknown field"},
        BadField{"material not an object", R"({ "type": "MeshRenderer", "materials": [ "Lit" ] })",
                 "field 'materials[0]': expected an object"},
        BadField{"bad named colour",
                 R"({ "type": "MeshRenderer", "materials": [ { "colors": { "_Tint": "pink-ish" } } ] })",
                 "field 'materials[0].colors._Tint': expected 3 or 4 numbers"},
        BadField{"bad named float", R"({ "type": "MeshRenderer", "materials": [ { "floats": { "Angle": "wide" } } ] })",
                 "field 'materials[0].floats.Angle': expected a number"},
        BadField{"missing texture",
                 R"({ "type": "MeshRenderer", "materials": [ { "texture": "Textures/None.png" } ] })",
                 "field 'materials[0].texture': texture 'Textures/None.png' not found"},
        BadField{"render texture of no size",
                 R"({ "type": "Camera", "targetTexture": { "renderTexture": "Map", "size": [0, 4] } })",
                 "component Camera, field 'targetTexture': a render texture is made with \"size\""},
        BadField{"unknown primitive", R"({ "type": "MeshRenderer", "mesh": "torus" })",
                 "component MeshRenderer, field 'mesh.primitive': unknown primitive 'torus'"},
        BadField{"parameter of another primitive",
                 R"({ "type": "MeshRenderer", "mesh": { "primitive": "box", "radius": 1 } })",
                 "field 'mesh.radius': unknown field"},
        BadField{"primitive size too short",
                 R"({ "type": "MeshRenderer", "mesh": { "primitive": "box", "size": [1, 2] } })",
                 "field 'mesh.size': expected 3 numbers"},
        BadField{"unknown layer in a mask", R"({ "type": "Camera", "cullingMask": ["Default", "Clouds"] })",
                 "component Camera, field 'cullingMask': unknown layer 'Clouds'"},
        BadField{"mask of numbers", R"({ "type": "TriggerSensor", "detectionMask": [8] })",
                 "component TriggerSensor, field 'detectionMask': expected a list of layer names"},
        BadField{"unknown clear flags", R"({ "type": "Camera", "clearFlags": "Skybox" })",
                 "field 'clearFlags': unknown value 'Skybox' (one of SolidColor, Depth, Nothing)"},
        BadField{"particle range of three", R"({ "type": "ParticleSystem", "startSpeed": [1, 2, 3] })",
                 "field 'startSpeed': expected a number or [min, max]"},
        BadField{"burst count not whole", R"({ "type": "ParticleSystem", "bursts": [ { "time": 0, "count": 2.5 } ] })",
                 "field 'bursts[0].count': expected a 32-bit integer"},
        BadField{"unknown constraint", R"({ "type": "RigidBody", "constraints": ["FreezePositionY"] })",
                 "field 'constraints': unknown constraint 'FreezePositionY'"},
        BadField{"capsule axis out of range", R"({ "type": "CapsuleCollider", "direction": 3 })",
                 "component CapsuleCollider, field 'direction': expected \"X\", \"Y\", \"Z\" or 0, 1, 2"},
        BadField{"unknown render mode", R"({ "type": "Canvas", "renderMode": "Overlay" })",
                 "field 'renderMode': unknown value 'Overlay'"},
        BadField{"world camera without a camera", R"({ "type": "Canvas", "worldCamera": "." })",
                 "component Canvas, field 'worldCamera': node '.' has no component of the type this field needs"},
        BadField{"slider fill not found", R"({ "type": "Slider", "fillRect": "Fill" })",
                 "component Slider, field 'fillRect': node 'Fill' not found"},
        BadField{"builtin sprite of no size", R"({ "type": "Image", "sprite": "Circle:0" })",
                 "field 'sprite': 'Circle:0': a built-in sprite takes whole numbers above 0"},
        BadField{"ring without width", R"({ "type": "Image", "sprite": "Ring:64" })",
                 "field 'sprite': 'Ring:64': a built-in sprite takes whole numbers"},
        BadField{"sprite texture missing", R"({ "type": "Image", "sprite": "UI/Panel.png" })",
                 "field 'sprite': texture 'UI/Panel.png' not found"},
        BadField{"border on a built-in",
                 R"({ "type": "Image", "sprite": "RoundedRect:20", "spriteBorder": [1, 1, 1, 1] })",
                 "field 'spriteBorder': a built-in sprite has its own border"},
        BadField{"unknown alignment", R"({ "type": "Text", "alignment": "Centre" })",
                 "component Text, field 'alignment': unknown value 'Centre'"},
        BadField{"unknown text effect", R"({ "type": "TextMesh", "effect": "Glow" })",
                 "field 'effect': unknown value 'Glow' (one of None, Outline, Shadow)"},
        BadField{"padding of two", R"({ "type": "VerticalLayoutGroup", "padding": [1, 2] })",
                 "field 'padding': expected a number or [left, right, top, bottom]"},
        BadField{"selectable colour block", R"({ "type": "Button", "colors": { "pressed": "dark" } })",
                 "component Button, field 'colors.pressed': expected 3 or 4 numbers"},
        BadField{"follow target not found", R"({ "type": "VirtualCamera", "follow": "Player" })",
                 "component VirtualCamera, field 'follow': node 'Player' not found"},
        BadField{"damping of two", R"({ "type": "VirtualCamera", "damping": [1, 2] })",
                 "component VirtualCamera, field 'damping': expected 3 numbers"}),
    [](const ::testing::TestParamInfo<BadField>& test) {
      std::string name;
      // GoogleTest allows only letters, digits and underscores in these names, so "pink-ish" would
      // become "pink_ish". The cast is needed because isalnum is undefined for negative values,
      // which a plain char can hold.
      for (const char* p = test.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

}  // namespace
