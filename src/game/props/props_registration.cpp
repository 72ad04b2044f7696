#include "game/props/props_registration.hpp"

#include "game/props/attacher_objects.hpp"
#include "game/props/blink_effect.hpp"
#include "game/props/cell_door_handler.hpp"
#include "game/props/curtain_handler.hpp"
#include "game/props/dacing_lights.hpp"
#include "game/props/door_scripts.hpp"
#include "game/props/flip_image.hpp"
#include "game/props/for_baking.hpp"
#include "game/props/for_bublle_machine.hpp"
#include "game/props/for_fire_area.hpp"
#include "game/props/for_handling_locker_on_reset.hpp"
#include "game/props/for_paper_collision.hpp"
#include "game/props/handling_sounds_of_instruments.hpp"
#include "game/props/hinge_machines_objects.hpp"
#include "game/props/line_draw.hpp"
#include "game/props/locker_object.hpp"
#include "game/props/object_generator.hpp"
#include "game/props/props_dump.hpp"
#include "game/props/sound_while_emitting.hpp"
#include "game/props/state_changer_object.hpp"
#include "game/props/switcher_object.hpp"
#include "game/props/thread_handler.hpp"
#include "game/props/thread_renderer.hpp"
#include "game/props/threads_and_machines_dump.hpp"
#include "runtime/data/codecs.hpp"
#include "runtime/scene/registry.hpp"

namespace game {

namespace {

/// Registers a kind for scene data; a kind that describes its state also joins the dump.
template <class T>
void AddProp() {
    rt::ComponentRegistry::Instance().Add<T>();
    if constexpr (requires(const T& t) { t.DumpState(); }) PropsDump::Add<T>();
}

bool DecodeVec3(const rt::Json& j, rt::Vec3& out, rt::DecodeContext& c) {
    const rt::Codecs::Entry* vec = rt::Codecs::Find(typeid(rt::Vec3));
    return vec ? vec->decode(j, &out, c) : c.Fail("no codec for Vec3");
}

// A world box as scene data writes it: its centre and extents, or null for an empty box.
void RegisterBoxCodec() {
    rt::Codecs::Register<rt::Bounds>(
        "box",
        [](const rt::Json& j, rt::Bounds& out, rt::DecodeContext& c) {
            out = rt::Bounds{};
            if (j.is_null()) return true;
            if (!j.is_object() || !j.contains("center") || !j.contains("extents") || j.size() != 2)
                return c.Fail("expected a box {\"center\": [x, y, z], \"extents\": [x, y, z]} or null, got " +
                              rt::Codecs::Describe(j));
            rt::Vec3 centre, extents;
            if (!DecodeVec3(j["center"], centre, c)) return c.PrefixError("center: ");
            if (!DecodeVec3(j["extents"], extents, c)) return c.PrefixError("extents: ");
            if (extents.x < 0 || extents.y < 0 || extents.z < 0)
                return c.Fail("a box's extents cannot be negative");
            out.min = centre - extents;
            out.max = centre + extents;
            out.empty = false;
            return true;
        },
        [](const rt::Bounds& b, rt::EncodeContext&) {
            if (b.empty) return rt::Json();
            const rt::Vec3 c = b.Center(), e = (b.max - b.min) * 0.5f;
            auto f = rt::Codecs::EncodeFloat;
            return rt::Json{{"center", {f(c.x), f(c.y), f(c.z)}}, {"extents", {f(e.x), f(e.y), f(e.z)}}};
        });
}

void RegisterPropsCodecs() {
    rt::Codecs::RegisterEnum<lockerState>("locker state",
                                          {{"open", lockerState::open}, {"close", lockerState::close}});
    rt::Codecs::RegisterEnum<curtainState>("curtain state",
                                           {{"open", curtainState::open}, {"close", curtainState::close}});
    RegisterBoxCodec();
}

}  // namespace

void RegisterPropsComponents() {
    RegisterPropsCodecs();
    // One line per kind.
    AddProp<LockerObject>();
    AddProp<ForHandlingLockerOnReset>();
    AddProp<CurtainHandler>();
    AddProp<CellDoorHandler>();
    AddProp<DoorScripts>();
    AddProp<SwitcherObject>();
    AddProp<StateChangerObject>();
    AddProp<ForBaking>();
    AddProp<ForBublleMachine>();
    AddProp<ForFireArea>();
    AddProp<ForPaperCollision>();
    AddProp<HandlingSoundsOfInstruments>();
    AddProp<DacingLights>();
    AddProp<BlinkEffect>();
    AddProp<FlipImage>();
    AddProp<LineDraw>();
    AddProp<SoundWhileEmitting>();
    // Strings, dispensers and hinged arms have sections of their own ("Threads", "Machines"), which
    // also count the thread objects a scene holds.
    auto& kinds = rt::ComponentRegistry::Instance();
    kinds.Add<AttacherObjects>();
    kinds.Add<ThreadRenderer>();
    kinds.Add<ThreadHandler>();
    kinds.Add<ObjectGenerator>();
    kinds.Add<HingeMachinesObjects>();
    PropsDump::Install();
    ThreadsAndMachinesDump::Install();
}

}  // namespace game
