#include "runtime/input/input_service.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/core/landscape_view.hpp"
#include "runtime/core/log.hpp"
#include "runtime/input/input_replay.hpp"
#include "runtime/physics/physics_world.hpp"
#include "runtime/render/camera.hpp"

namespace rt {

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Cancelled: return "Cancelled";
    }
    return "?";
}

InputService::InputService(World& world, Vec2 screenSize) : world_(world) {
    SetScreenSize(screenSize);
    queue_.reserve(64);
    contacts_.reserve(16);
    touches_.reserve(16);
    hook_ = world_.AddHook(Stage::Input, [this] { Step(); });
    AddPointerHandler(100, [this] { FeedColliders(); });
}

// The hook captured this object, so it must go first; the world therefore has to outlive the
// service.
InputService::~InputService() { world_.RemoveHook(hook_); }

// Only the first touch reaches physics, converted to world coordinates by the main camera. Moved
// and Stationary both become Held, and Cancelled becomes Ended, so physics sees an end to the
// press in either case. Without a physics world or main camera nothing is fed.
void InputService::FeedColliders() {
    if (touches_.empty()) return;
    PhysicsWorld* physics = world_.FindService<PhysicsWorld>();
    Camera* camera = physics ? Camera::Main(world_) : nullptr;
    if (!camera) return;
    const Touch& p = touches_.front();
    const PointerPhase phase = p.phase == TouchPhase::Began ? PointerPhase::Began
                               : p.phase == TouchPhase::Ended || p.phase == TouchPhase::Cancelled ? PointerPhase::Ended
                                                                                                    : PointerPhase::Held;
    physics->FeedPointer(phase, camera->ScreenToWorld({p.position.x, p.position.y, 0}).xy());
}

InputService& InputService::Of(World& world) {
    if (InputService* s = world.FindService<InputService>()) return *s;
    return world.AddService<InputService>(world);
}

void InputService::SetScreenSize(Vec2 pixels) {
    if (!(pixels.x > 0 && pixels.y > 0 && std::isfinite(pixels.x) && std::isfinite(pixels.y))) {
        Log::Error("InputService: screen size " + std::to_string(pixels.x) + "x" + std::to_string(pixels.y) +
                   " refused: it must be positive");
        return;
    }
    window_ = pixels;
    view_ = LandscapeView(pixels);
    screenSize_ = {view_.w, view_.h};
}

bool InputService::WindowToScreen(Vec2 window, Vec2& screen) const {
    // Measured from the game's band (the whole window unless it is portrait); a point on the black
    // bars is outside the game and comes back clamped to the band's edge.
    const Vec2 p{window.x - view_.x, window.y - view_.y};
    screen = {std::clamp(p.x, 0.0f, view_.w), std::clamp(p.y, 0.0f, view_.h)};
    return p.x >= 0 && p.y >= 0 && p.x <= view_.w && p.y <= view_.h;
}

// The window size is in points and the drawable size in pixels: 640x360 points over 1280x720
// pixels gives 2 pixels per point on both axes. A window reporting a zero size is skipped, which
// avoids dividing by zero and keeps the last good values.
void InputService::SyncWithWindow(SDL_Window* window) {
    if (!window) return;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowSizeInPixels(window, &pw, &ph);
    if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0) return;
    SetScreenSize({static_cast<float>(pw), static_cast<float>(ph)});
    pixelsPerPoint_ = {static_cast<float>(pw) / static_cast<float>(w), static_cast<float>(ph) / static_cast<float>(h)};
}

Vec2 InputService::FingerToScreen(float x, float y) const {
    // SDL gives fingers as fractions of the window from its top-left corner.
    return {x * window_.x, (1.0f - y) * window_.y};
}

Vec2 InputService::MouseToScreen(int x, int y) const {
    return {static_cast<float>(x) * pixelsPerPoint_.x, window_.y - static_cast<float>(y) * pixelsPerPoint_.y};
}

void InputService::Queue(EventKind kind, Source source, Vec2 position) { queue_.push_back({kind, source, position}); }

void InputService::QueueFromWindow(EventKind kind, Source source, Vec2 windowPosition) {
    Vec2 p;
    // A touch that lands on the bars touches nothing; one that slides or lifts there ends at the edge.
    if (!WindowToScreen(windowPosition, p) && kind == EventKind::Down) return;
    Queue(kind, source, p);
}

void InputService::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // made up from the mouse
            Source s{SourceKind::Finger, static_cast<int64_t>(e.tfinger.touchId),
                     static_cast<int64_t>(e.tfinger.fingerId)};
            EventKind k = e.type == SDL_FINGERDOWN ? EventKind::Down
                          : e.type == SDL_FINGERUP ? EventKind::Up
                                                   : EventKind::Move;
            QueueFromWindow(k, s, FingerToScreen(e.tfinger.x, e.tfinger.y));
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            QueueFromWindow(e.type == SDL_MOUSEBUTTONDOWN ? EventKind::Down : EventKind::Up, Source{},
                            MouseToScreen(e.button.x, e.button.y));
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            QueueFromWindow(EventKind::Move, Source{}, MouseToScreen(e.motion.x, e.motion.y));
            return;
        case SDL_KEYDOWN:
            if (e.key.repeat) return;
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK ||
                e.key.keysym.sym == SDLK_AC_BACK)
                Queue(EventKind::Back, Source{}, {});
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            Queue(EventKind::CancelAll, Source{}, {});
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                Queue(EventKind::CancelAll, Source{}, {});
            else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                SyncWithWindow(SDL_GetWindowFromID(e.window.windowID));
            return;
        default:
            return;
    }
}

// Takes screen pixels as they are, without scaling or flipping. The Injected source kind keeps
// finger 0 here apart from a real finger with id 0.
void InputService::InjectPointer(PointerAction action, Vec2 screenPos, int finger) {
    if (!std::isfinite(screenPos.x) || !std::isfinite(screenPos.y)) {
        Log::Error("InputService: pointer event for finger " + std::to_string(finger) +
                   " refused: its position is not a finite number");
        return;
    }
    EventKind k = action == PointerAction::Down   ? EventKind::Down
                  : action == PointerAction::Move ? EventKind::Move
                  : action == PointerAction::Up   ? EventKind::Up
                                                  : EventKind::Cancel;
    Queue(k, Source{SourceKind::Injected, 0, finger}, screenPos);
}

void InputService::InjectBack() { Queue(EventKind::Back, Source{}, {}); }

void InputService::CancelAll() { Queue(EventKind::CancelAll, Source{}, {}); }

// Replaces a replay that is still running. The new one is first asked for events in the next Step.
void InputService::PlayReplay(InputReplay replay) { replay_ = std::make_unique<InputReplay>(std::move(replay)); }

// An index out of range is logged and answered with a placeholder touch, so the caller always gets
// a usable reference. A reference to a real touch lasts until the next Step rebuilds the list.
const Touch& InputService::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        Log::Error("InputService: GetTouch(" + std::to_string(index) + ") is out of range; there are " +
                   std::to_string(TouchCount()) + " touches this frame");
        return noTouch_;
    }
    return touches_[static_cast<size_t>(index)];
}

// Sources run in the order they were added, before the queue is read. Their ids come from the same
// counter as the pointer handlers', which lets RemoveHandler search both lists with one id.
int InputService::AddEventSource(std::function<void()> fn) {
    sources_.push_back({++lastHandlerId_, 0, std::move(fn)});
    return lastHandlerId_;
}

int InputService::AddPointerHandler(int order, std::function<void()> fn) {
    Handler h{++lastHandlerId_, order, std::move(fn)};
    // upper_bound places the new handler after those of equal order, so ties run in the order they
    // were added.
    auto at = std::upper_bound(handlers_.begin(), handlers_.end(), order,
                               [](int o, const Handler& x) { return o < x.order; });
    handlers_.insert(at, std::move(h));
    return lastHandlerId_;
}

void InputService::RemoveHandler(int id) {
    std::erase_if(sources_, [id](const Handler& h) { return h.id == id; });
    std::erase_if(handlers_, [id](const Handler& h) { return h.id == id; });
}

InputService::Contact* InputService::FindContact(const Source& s) {
    for (auto& c : contacts_)
        if (c.source == s) return &c;
    return nullptr;
}

// Gives the lowest id no visible contact holds. With fingers 0 and 1 down, once 0 has lifted and
// been erased the next press gets 0 again. The loop ends because the contacts are finite in
// number.
int InputService::FreeFingerId() const {
    for (int id = 0;; ++id) {
        bool taken = false;
        for (auto& c : contacts_) taken = taken || (!c.ignored && c.fingerId == id);
        if (!taken) return id;
    }
}

// Returns true when the event is used up, including when it has no effect, and false when it must
// wait for the next frame.
bool InputService::Apply(const Pending& e) {
    switch (e.kind) {
        case EventKind::Back:
            // The flag can show one press a frame, so a second press waits.
            if (backDown_) return false;
            backDown_ = true;
            return true;
        case EventKind::CancelAll:
            for (auto& c : contacts_)
                if (c.began && !c.ignored) return false;  // let its Began be seen first
            // Ignored contacts are ended as well; one that was already lifted keeps its own
            // ending.
            for (auto& c : contacts_)
                if (!c.ended) c.ended = c.cancelled = true;
            return true;
        case EventKind::Down: {
            if (Contact* c = FindContact(e.source)) {
                if (c->ended) return false;  // lifted this frame: the new press waits a frame
                c->position = e.position;    // a press we already know of (a lost lift): treat as a move
                return true;
            }
            Contact n;
            n.source = e.source;
            n.position = n.previous = e.position;
            n.began = true;
            // With multi-touch off, a press while another visible finger is down is still tracked,
            // but ignored and given id -1. Its moves and lift then find a contact, and it does not
            // turn into a touch when the first finger lifts.
            bool anotherDown = false;
            for (auto& c : contacts_) anotherDown = anotherDown || (!c.ignored && !c.ended);
            n.ignored = !multiTouch_ && anotherDown;
            n.fingerId = n.ignored ? -1 : FreeFingerId();
            contacts_.push_back(n);
            return true;
        }
        case EventKind::Move: {
            Contact* c = FindContact(e.source);
            // A move without a contact is mouse hover; from any other source it is dropped.
            if (!c) {
                if (e.source.kind == SourceKind::Mouse) hoverPosition_ = e.position;
                return true;
            }
            if (c->ended) return true;
            // Several moves in one frame collapse into the last position.
            c->position = e.position;
            return true;
        }
        case EventKind::Up:
        case EventKind::Cancel: {
            Contact* c = FindContact(e.source);
            // A lift with no live contact is used up, since refusing it would block the queue for
            // good.
            if (!c || c->ended) return true;
            // For a press and lift queued together, the first Step reports Began and leaves the
            // lift; the next Step clears the began flag and applies it. Ignored contacts need no
            // such wait because they produce no touch.
            if (c->began && !c->ignored) return false;  // Began and Ended in separate frames
            c->position = e.position;
            c->ended = true;
            c->cancelled = e.kind == EventKind::Cancel;
            // Keeps the mouse position where the button was released once the contact is gone,
            // instead of jumping back to where it hovered before the press.
            if (e.source.kind == SourceKind::Mouse) hoverPosition_ = e.position;
            return true;
        }
    }
    return true;
}

void InputService::Step() {
    ++frameCount_;
    // Last frame's lifted fingers are gone; everyone else starts the frame still.
    std::erase_if(contacts_, [](const Contact& c) { return c.ended; });
    // Clearing the began flags before the queue is read is what lets lifts held back last frame go
    // through now.
    for (auto& c : contacts_) {
        c.previous = c.position;
        c.began = false;
    }
    backDown_ = false;
    pointerOverUi_ = false;
    uiHoldsSelection_ = false;

    // Replay and event sources come before the queue is read, so what they inject can take effect
    // in this same frame.
    if (replay_) replay_->InjectDue(world_.GetTime().realtime, *this);
    for (size_t i = 0; i < sources_.size(); ++i) sources_[i].fn();

    // Stops at the first refused event so that order is kept; only the applied ones are removed.
    size_t used = 0;
    while (used < queue_.size() && Apply(queue_[used])) ++used;
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(used));

    touches_.clear();
    for (auto& c : contacts_) {
        if (c.ignored) continue;
        Touch t;
        t.fingerId = c.fingerId;
        t.position = c.position;
        // Movement in the press frame is not reported as a delta: down at (10, 10) and a move to
        // (30, 10) in one frame give Began at (30, 10) with a zero delta.
        t.deltaPosition = c.began ? Vec2{} : c.position - c.previous;
        if (c.began) t.phase = TouchPhase::Began;
        else if (c.cancelled) t.phase = TouchPhase::Cancelled;
        else if (c.ended) t.phase = TouchPhase::Ended;
        else t.phase = c.position == c.previous ? TouchPhase::Stationary : TouchPhase::Moved;
        touches_.push_back(t);
    }
    // Ignored fingers that lifted are forgotten now.
    std::erase_if(contacts_, [](const Contact& c) { return c.ignored && c.ended; });

    // The mouse state follows the oldest visible touch. Held is also true in the frame of the
    // press and false in the frame of the release. If the oldest finger goes while another stays,
    // that one takes over as held, without a new mouse down.
    mouseDown_ = mouseHeld_ = mouseUp_ = false;
    if (!touches_.empty()) {
        const Touch& p = touches_.front();
        mouseDown_ = p.phase == TouchPhase::Began;
        mouseUp_ = p.phase == TouchPhase::Ended || p.phase == TouchPhase::Cancelled;
        mouseHeld_ = !mouseUp_;
        mousePosition_ = p.position;
    } else {
        mousePosition_ = hoverPosition_;
    }

    // Runs last, in ascending order, so handlers see this frame's touches and mouse flags.
    for (size_t i = 0; i < handlers_.size(); ++i) handlers_[i].fn();
}

}  // namespace rt
