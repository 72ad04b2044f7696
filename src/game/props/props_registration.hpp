#pragma once
// The props subsystem's registration list: the house's tappable props (lockers and their reset
// helper, curtains, cell gates, doors, switches, state changers) with their fields, bindable methods
// and dump entries, and the codecs of their value types. An explicit call, because static registrars
// would be dropped by static linking.
namespace game {
void RegisterPropsComponents();
}  // namespace game
