#pragma once
// InputService: touches and the mouse as one pointer model, the back key, and the frame's answers to
// "is the pointer over the UI" and "does a UI element hold the selection".
//
// Events arrive at any time (the app pumps SDL and hands each one to HandleEvent; the --input replay
// and tests do the same or call InjectPointer/InjectBack) and wait in a queue. In Stage::Input the
// service consumes the queue and builds this frame's state, which stays fixed until the next frame:
// components read it in their steps. Then the pointer handlers run, in their order: the UI presses and
// releases its buttons (and tells the service whether the pointer is over it), then (order 100) the
// physics world gets the primary pointer, turned into a world point by the main camera, for the
// per-collider press / drag / release, when the world has both. That feed does not look at the UI, as
// on the phones: components that must ignore presses on the UI check the game's flags themselves. A
// cancelled primary finger ends its press like a lift.
//
// Rules of the model:
// - Every contact is a touch: each finger, and the mouse while its left button is held. So the mouse
//   reads as touch 0 where there is no touch screen. Touches are listed in the order they landed.
// - The primary pointer is touch 0. It drives mouse button 0 as phones do: down on Began, held while
//   down, up on Ended or Cancelled (a cancelled finger no longer holds the button; a listener that
//   must tell a lift from a cancel reads the touch phase).
// - A contact that lands and lifts between two frames is not lost: the queue stops at the event that
//   would give one contact a second change in a frame, and the rest waits for the next frame. So a
//   tap always shows Began in one frame and Ended in a later one; likewise two back presses.
// - Multi-touch off: only the first finger exists; a finger that lands while another is down is
//   ignored until it lifts.
// - SDL's mouse events made up from touches (and touches made up from the mouse) are dropped, so one
//   finger is never counted twice.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/core/math.hpp"
#include "runtime/input/touch.hpp"
#include "runtime/scene/world.hpp"

namespace rt {

class InputReplay;

class InputService : public Service {
public:
    enum class PointerAction : uint8_t { Down, Move, Up, Cancel };

    explicit InputService(World& world, Vec2 screenSize = {1280, 720});
    ~InputService() override;
    InputService(const InputService&) = delete;
    InputService& operator=(const InputService&) = delete;
    /// The world's input service, added on first use.
    static InputService& Of(World& world);

    // Feeding. Nothing here changes the frame's state at once: events wait for the next Stage::Input.
    /// Queues one SDL event (finger, mouse, key, focus and app events; others are ignored).
    void HandleEvent(const SDL_Event& event);
    /// Queues a pointer event at a screen position (pixels, origin bottom-left) for a test finger.
    /// A non-finite position is refused with a logged error.
    void InjectPointer(PointerAction action, Vec2 screenPos, int finger = 0);
    /// Queues one press of the back key.
    void InjectBack();
    /// Queues a cancel of every finger that is down (what going to the background does).
    void CancelAll();
    /// Plays a loaded replay from the next frame on: its events are handed to HandleEvent when the
    /// world's real time reaches them. Replaces a replay already playing.
    void PlayReplay(InputReplay replay);
    /// The replay being played, or null.
    const InputReplay* Replay() const { return replay_.get(); }

    // Screen.
    /// The window's drawable size in pixels. Finger positions are scaled to it; the game's screen is
    /// its landscape band (LandscapeView: the whole window unless it is portrait), and every position
    /// the service reports is measured from that band's bottom-left corner.
    void SetScreenSize(Vec2 pixels);
    /// The game's screen in pixels (the band).
    Vec2 ScreenSize() const { return screenSize_; }
    Vec2 WindowSize() const { return window_; }
    /// Window points to pixels, for mouse positions on high-DPI screens (1 by default).
    void SetPixelsPerPoint(Vec2 scale) { pixelsPerPoint_ = scale; }
    /// Takes the screen size and the high-DPI scale from a window; window resize events do this too.
    void SyncWithWindow(SDL_Window* window);

    // This frame's state.
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    /// The touch at `index` (landing order). An index out of range logs an error and returns a
    /// cancelled touch at the origin.
    const Touch& GetTouch(int index) const;
    /// Off: only the first finger exists. On by default.
    void SetMultiTouch(bool enabled) { multiTouch_ = enabled; }
    bool MultiTouch() const { return multiTouch_; }
    /// Mouse button 0 (driven by the primary pointer). Other buttons are never reported.
    bool MouseButtonDown(int button = 0) const { return button == 0 && mouseDown_; }
    bool MouseButton(int button = 0) const { return button == 0 && mouseHeld_; }
    bool MouseButtonUp(int button = 0) const { return button == 0 && mouseUp_; }
    /// The primary pointer's position, or where the mouse hovers when nothing is down.
    Vec2 MousePosition() const { return mousePosition_; }
    /// Escape or the platform's back button went down this frame.
    bool BackKeyDown() const { return backDown_; }
    /// Frames built so far (for tests and the replay).
    uint64_t FrameCount() const { return frameCount_; }

    // The UI's answers for the primary pointer, written by the UI service in its pointer handler.
    /// The primary pointer is over an active raycast-target UI element.
    bool IsPointerOverUi() const { return pointerOverUi_; }
    /// A UI button is pressed by a finger right now (from its press until its release or cancel).
    bool UiHoldsSelection() const { return uiHoldsSelection_; }
    void SetUiState(bool pointerOverUi, bool uiHoldsSelection) {
        pointerOverUi_ = pointerOverUi;
        uiHoldsSelection_ = uiHoldsSelection;
    }

    // Hooks into the input stage.
    /// Runs before the queue is consumed each frame; the replay injects its due events from here.
    int AddEventSource(std::function<void()> fn);
    /// Runs after the frame's state is built, lowest order first (equal orders: first added first).
    /// The UI uses order 0, the per-collider pointer feed order 100.
    int AddPointerHandler(int order, std::function<void()> fn);
    void RemoveHandler(int id);

    /// Builds the frame's state; the Stage::Input hook calls it.
    void Step();

private:
    enum class EventKind : uint8_t { Down, Move, Up, Cancel, CancelAll, Back };
    enum class SourceKind : uint8_t { Mouse, Finger, Injected };
    struct Source {
        SourceKind kind = SourceKind::Mouse;
        int64_t device = 0;
        int64_t finger = 0;
        bool operator==(const Source&) const = default;
    };
    struct Pending {
        EventKind kind;
        Source source;
        Vec2 position;
    };
    struct Contact {
        Source source;
        int fingerId = 0;
        Vec2 position;
        Vec2 previous;
        bool began = false;
        bool ended = false;
        bool cancelled = false;
        bool ignored = false;  // a second finger while multi-touch is off
    };
    struct Handler {
        int id;
        int order;
        std::function<void()> fn;
    };

    void Queue(EventKind kind, Source source, Vec2 position);
    void FeedColliders();
    Vec2 FingerToScreen(float x, float y) const;
    Vec2 MouseToScreen(int x, int y) const;
    Contact* FindContact(const Source& s);
    bool Apply(const Pending& e);  // false: the event must wait for the next frame
    int FreeFingerId() const;

    /// Window pixels (origin bottom-left) to the game's screen; false for a point on the bars.
    bool WindowToScreen(Vec2 window, Vec2& screen) const;
    void QueueFromWindow(EventKind kind, Source source, Vec2 windowPosition);

    World& world_;
    int hook_ = 0;

    Vec2 window_;
    Rect view_;
    Vec2 screenSize_;
    Vec2 pixelsPerPoint_{1, 1};
    bool multiTouch_ = true;
    std::vector<Pending> queue_;
    std::vector<Contact> contacts_;
    std::vector<Touch> touches_;
    Touch noTouch_{0, TouchPhase::Cancelled, {}, {}};
    bool backDown_ = false;
    bool mouseDown_ = false, mouseHeld_ = false, mouseUp_ = false;
    Vec2 mousePosition_;
    Vec2 hoverPosition_;
    bool pointerOverUi_ = false;
    bool uiHoldsSelection_ = false;
    uint64_t frameCount_ = 0;
    std::unique_ptr<InputReplay> replay_;
    std::vector<Handler> sources_;
    std::vector<Handler> handlers_;
    int lastHandlerId_ = 0;
};

}  // namespace rt
