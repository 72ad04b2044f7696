#pragma once
// The codecs of the runtime's own value types beyond plain numbers: pictures, sounds, animation clips,
// UI button calls, method arguments and the UI's enums. Codecs registers them with its built-ins the
// first time the table is used; nobody needs to call RegisterRuntimeCodecs by hand.
//
// Scene data writes them as:
//   picture         "art/lr_cup_red.svg"   (path from the asset folder; null for none)
//   sound           "sound/tap.wav"        (a missing file is a warning: the clip plays silence)
//   animation clip  "anim/door_open.json"  (a clip file) or the clip itself, inline:
//                   {"name": "open", "length": 0.5, "loop": false,
//                    "tracks": [{"path": "Leaf", "property": "LocalEuler", "keys": [[0, [0, 0, 0]], [0.5, [0,
//                    80, 0]]]}], "events": [{"time": 0.5, "method": "Opened", "arg": 1}]}
//   UI call         {"target": "Canvas/Panel", "kind": "SettingPopup", "method": "MusicBtn", "arg": 2}
#include "runtime/data/codecs.hpp"
#include "runtime/scene/registry.hpp"

namespace rt {

void RegisterRuntimeCodecs();

/// A clip from its JSON form (inline or a clip file's whole content).
bool DecodeAnimationClip(const Json& j, AnimationClip& clip, DecodeContext& c);
Json EncodeAnimationClip(const AnimationClip& clip, EncodeContext& c);
/// Preloads the pictures an inline clip's keys name.
void PreloadAnimationClip(const Json& j, PreloadContext& c);

/// A bound method argument: absent/null, true/false, a whole number, a number or a string.
bool DecodeMethodArg(const Json& j, MethodArg& arg, DecodeContext& c);
Json EncodeMethodArg(const MethodArg& arg);
/// Whether `arg` suits a method taking `kind`; "" when it does, else why not.
std::string CheckMethodArg(const MethodInfo& method, const MethodArg& arg);

}  // namespace rt
