#pragma once
// `flexhost view`: the window's loop. It owns the window, the scene and the
// panels' windows, turns the real mouse and keyboard into timeline actions,
// view turns and panel input, and calls the module only from this thread,
// one call at a time: a blocking panel's loop and a long bind run inside a
// module call, and the window is kept drawn and listening from there.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "viewer/panel_windows.h"
#include "viewer/playback.h"
#include "viewer/sdl_window.h"
#include "viewer/view_options.h"
#include "viewer/view_scene.h"
#include "viewer/window_layout.h"
#include "simhost/pixel_buffer.h"

union SDL_Event;

namespace flexhost {

class Viewer {
 public:
  Viewer(const ViewOptions& options, std::ostream& out, std::ostream& err);
  ~Viewer();
  int run();

 private:
  enum class Answer { None, Save, Discard, Cancel };
  // A question in the middle of the window: the unsaved-changes one, or one the module asks.
  struct Question {
    bool quitting = false;
    std::string first, second;         // its two lines
    std::vector<std::string> buttons;  // the first is the Enter key's, the last the Esc key's
    int chosen = -1;
  };

  bool load();
  void loop();
  void showMessageUntilClosed();

  // One event; `modal`: inside a blocking panel, which alone takes input.
  void handle(const SDL_Event& event, bool modal);
  void mouseDown(int x, int y, int button, bool modal);
  void mouseUp(int button, bool modal);
  void mouseMove(int x, int y, bool modal);
  void keyDown(int key, int modifiers, bool modal);
  // `hovering`: only the pointer moved with no button held, which changes nothing.
  void runPanelInput(bool modal, bool hovering = false);
  bool waitForPanelInput();
  void bindingProgress(std::size_t done, std::size_t total);

  void requestQuit();
  void answerQuestion(Answer answer);
  void choose(int button);
  bool askModule(const std::string& title, const std::string& text);
  void save();
  void showError(const std::string& text);
  void readHostLog();
  void trace(const std::string& line);

  void compose();
  void drawTimeline();
  void drawItems();
  void drawStatus();
  void drawQuestion();
  void drawProgress(std::size_t done, std::size_t total);
  void present();
  bool panelOverViews() const;
  void frameScene();
  void resized(int width, int height);
  void quietPass();
  ItemHighlight highlight() const;

  ViewOptions options_;
  WindowLayout layout_;
  std::ostream& out_;
  std::ostream& err_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<ViewScene> scene_;
  std::unique_ptr<PanelWindows> panels_;
  std::unique_ptr<Playback> playback_;
  FpsCounter fps_;
  simhost::PixelBuffer canvas_;
  Image views_;
  Orbit orbit_{};
  std::string selected_;   // the item selected in the list
  std::string panelItem_;  // the item whose panel was opened last

  int shownFrame_ = 0;
  bool viewsStale_ = true;
  bool orbiting_ = false;
  bool quiet_ = false;  // a frame pass that shows no binding bar
  bool scrubbing_ = false;
  int lastX_ = 0, lastY_ = 0;
  bool keysToPanel_ = false;  // the last click was on a panel: keys go there
  bool quit_ = false;
  std::optional<Question> question_;  // showing; nothing else takes input meanwhile
  bool quitPending_ = false;   // a close came while a module call was running
  bool modified_ = false;
  bool titleModified_ = false;
  bool panelTouched_ = false;
  bool panelChanged_ = false;  // a press, drag, release or key reached a panel since the last frame pass  // panel input since the last look at the settings
  std::uint64_t lastModifiedCheck_ = 0;
  std::string message_;        // the one message the status line shows
  bool messageIsError_ = false;
  std::uint64_t lastProgressDraw_ = 0;
  std::uint64_t lastFpsTrace_ = 0;
  std::string lastDescription_;
  bool fullRedraw_ = true;
  bool shownOnce_ = false;
  bool wasPlaying_ = false;
  bool viewsDirect_ = false;  // the views are shown from views_, not from the canvas
  bool viewsToShow_ = false;
  std::vector<int> lastLayout_;         // where the open panels were at the last drawing
  std::vector<simhost::Rect> parts_;   // what the last drawing changed; empty: everything
};

}  // namespace flexhost
