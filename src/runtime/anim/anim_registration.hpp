#pragma once
// The animation library's registration list: adds Animator, ClipPlayer and TwoBoneRig to the component
// registry, so scene data can make them and animation events and UI bindings can reach their methods.
// Kept as an explicit call because static registrars would be dropped by static linking.

namespace rt {

void RegisterAnimComponents();

}  // namespace rt
