/*
 * The window's side of `flexhost view`. runView builds a Viewer and runs it: run loads the scene,
 * then loop repeats four steps until quit_ is set: drain SDL events through handle, advance
 * playback and play or refresh the frame, compose the changed parts into canvas_, and present
 * them. load registers three host callbacks (waitForPanelInput, askModule, bindingProgress). The
 * host calls them from inside a module call, so they keep drawing from there. Events handled in
 * there pass modal=true, and a close is only noted in quitPending_ until the module call returns.
 */
#include "viewer/viewer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "player/exit_status.h"
#include "player/module_path.h"
#include "player/module_texts.h"
#include "viewer/key_map.h"
#include "viewer/orbit_drag.h"
#include "viewer/window_layout.h"
#include "viewer/window_paint.h"
#include "scene/scene_description.h"
#include "simhost/host.h"
#include "simhost/host_font.h"
#include "simhost/messages_service.h"
#include "simhost/panel.h"
#include "simhost/panel_service.h"

namespace flexhost {

namespace {

using L = WindowLayout;
namespace c = window_colors;

// Binds of fewer points are over before a bar would be seen.
constexpr std::size_t kProgressPoints = 20000;
// Least gap between two drawings of the binding bar; the first and last report are drawn
// regardless.
constexpr std::uint64_t kProgressRedrawMs = 40;
// How long the idle loop and the loops inside module calls wait for one event before they look
// again.
constexpr Uint32 kIdleWaitMs = 100;
// Least gap between two scene_->modified() checks after panel input.
constexpr std::uint64_t kModifiedCheckMs = 250;


// Any button other than middle and right, including extra buttons, reaches the panels as the left
// one.
simhost::MouseButton hostButton(int sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_MIDDLE: return simhost::MouseButton::Middle;
    case SDL_BUTTON_RIGHT: return simhost::MouseButton::Right;
    default: return simhost::MouseButton::Left;
  }
}

}  // namespace

// A runtime_error from constructing or running the viewer becomes one line on err and
// kExitFailure; other exceptions pass through.
int runView(const ViewOptions& options, std::ostream& out, std::ostream& err) {
  try {
    Viewer viewer(options, out, err);
    return viewer.run();
  } catch (const std::runtime_error& e) {
    err << "flexhost: " << e.what() << '\n';
    return kExitFailure;
  }
}

// The canvas starts at the layout's initial size; resized keeps it, the layout and the window the
// same size afterwards.
Viewer::Viewer(const ViewOptions& options, std::ostream& out, std::ostream& err)
    : options_(options), out_(out), err_(err), canvas_(layout_.width, layout_.height, c::kBackground) {
  window_ = std::make_unique<SdlWindow>("flexhost view - " + options.scene.filename().string(), layout_.width,
                                        layout_.height, L::kMinimumWidth, L::kMinimumHeight);
}

// The input waiter and the asker capture this, so they are cleared before the members, scene_ with
// its host among them, are destroyed.
Viewer::~Viewer() {
  if (scene_) {
    scene_->host().panels().setInputWaiter(nullptr);
    scene_->host().messages().setAsker(nullptr);
  }
}

// The loading message is presented before load because reading the scene and loading the module
// can take a while; a failed load leaves its error on screen until the window is closed.
int Viewer::run() {
  message_ = "Loading " + options_.scene.string() + " ...";
  compose();
  present();
  if (!load()) {
    showMessageUntilClosed();
    return kExitBadInput;
  }
  loop();
  return kExitOk;
}

// The host callbacks are set before the first playFrame, because that pass binds and reports
// progress. The scene is framed only after that pass, since the spline curves count towards the
// bounds.
bool Viewer::load() {
  try {
    scene_ = std::make_unique<ViewScene>(options_.scene, modulePath(options_.module));
  } catch (const std::exception& e) {
    showError(e.what());
    return false;
  }
  simhost::Host& host = scene_->host();
  panels_ = std::make_unique<PanelWindows>(host.panels());
  playback_ = std::make_unique<Playback>(scene_->description().firstFrame, scene_->description().lastFrame);
  host.panels().setInputWaiter([this] { return waitForPanelInput(); });
  host.messages().setAsker([this](const std::string& title, const std::string& text) { return askModule(title, text); });
  // Every frame pass may bind (the first one, or one after the rest position changed).
  host.setPointProgress([this](std::size_t done, std::size_t total) { bindingProgress(done, total); });
  // Shown in the status line by the progress drawings during the first bind, and cleared once it
  // is done.
  message_ = "Binding ...";
  shownFrame_ = playback_->frame();
  scene_->playFrame(shownFrame_);
  frameScene();
  message_.clear();
  readHostLog();
  // With tracing on, each item row's name, server and rectangle are written so the list can be
  // located from outside.
  for (std::size_t i = 0; i < scene_->entries().size(); ++i) {
    const ItemEntry& entry = scene_->entries()[i];
    const simhost::Rect row = layout_.itemRow(static_cast<int>(i));
    char line[512];
    std::snprintf(line, sizeof line, "item \"%s\" \"%s\" %d %d %d %d", entry.item.c_str(), entry.server.c_str(), row.x,
                  row.y, row.w, row.h);
    trace(line);
  }
  return true;
}

// Redraws after every event except a window close or Ctrl+Q, either of which returns.
void Viewer::showMessageUntilClosed() {
  SDL_Event event;
  while (waitEvent(&event, -1)) {
    if (event.type == SDL_QUIT) return;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_q && (event.key.keysym.mod & KMOD_CTRL)) return;
    compose();
    present();
  }
}

void Viewer::loop() {
  while (!quit_) {
    SDL_Event event;
    // Playing, a pending view render or an orbit drag keep the loop polling without waiting.
    const bool idle = !playback_->playing() && !viewsStale_ && !orbiting_;
    // Paused and unchanged: sleep until something happens (or a while, to catch the module's log).
    if (idle) waitEvent(nullptr, static_cast<int>(kIdleWaitMs));
    while (SDL_PollEvent(&event)) handle(event, false);
    // A close that came inside a module call is acted on here, once no module call is running.
    if (quitPending_) {
      quitPending_ = false;
      requestQuit();
    }
    if (quit_) break;
    // The counter tells the rate of playback: the slow frames of a pause do not count.
    if (playback_->playing() && !wasPlaying_) {
      fps_ = FpsCounter{};
      lastFpsTrace_ = SDL_GetTicks64();  // the first figure after a whole second of playing
    }
    wasPlaying_ = playback_->playing();
    // Playback moves the frame when playing, or reports the frame a step or scrub chose.
    const int frame = playback_->advance();
    // A new frame is itself a full frame pass, so a panel change in the same round needs no extra
    // refresh; panelChanged_ is cleared either way.
    if (frame != shownFrame_) {
      shownFrame_ = frame;
      scene_->playFrame(frame);
      viewsStale_ = true;
      // Only paused moves are traced, one line each; playing would write one line per frame.
      if (!playback_->playing()) trace("frame " + std::to_string(frame));
    } else if (panelChanged_) {
      // A panel changed what the scene evaluates to (a value dragged, an anchor added): shown at once.
      scene_->refresh();
      viewsStale_ = true;
    }
    panelChanged_ = false;
    readHostLog();
    const std::uint64_t now = SDL_GetTicks64();
    // A drag with moves every 10 ms still asks at most once per 250 ms. The flag stays set until a
    // check runs, so the last change is checked on a later round.
    if (panelTouched_ && now - lastModifiedCheck_ >= kModifiedCheckMs) {
      // Asking every instance for its settings is too slow for every mouse move.
      panelTouched_ = false;
      lastModifiedCheck_ = now;
      modified_ = scene_->modified();
    }
    compose();
    present();
    // "ready" is traced once, after the first complete presentation.
    if (!shownOnce_) {
      shownOnce_ = true;
      trace("ready");
    }
    fps_.presented(now);
    // While playing, the rate is traced about once a second.
    if (playback_->playing() && now - lastFpsTrace_ >= 1000) {
      lastFpsTrace_ = now;
      char line[64];
      std::snprintf(line, sizeof line, "fps %.1f", fps_.perSecond());
      trace(line);
    }
  }
}

// --- input ---

void Viewer::handle(const SDL_Event& event, bool modal) {
  switch (event.type) {
    // Inside a module call the quit is only remembered, so the call can return first.
    case SDL_QUIT: modal ? void(quitPending_ = true) : requestQuit(); break;
    case SDL_MOUSEBUTTONDOWN: mouseDown(event.button.x, event.button.y, event.button.button, modal); break;
    case SDL_MOUSEBUTTONUP: mouseUp(event.button.button, modal); break;
    case SDL_MOUSEMOTION: mouseMove(event.motion.x, event.motion.y, modal); break;
    case SDL_MOUSEWHEEL:
      // The wheel event carries no position here, so the last pointer position decides whether it
      // zooms the perspective view.
      if (!modal && layout_.perspectiveView().contains(lastX_, lastY_)) {
        orbit_ = orbitZoomed(orbit_, event.wheel.y);
        viewsStale_ = true;
      }
      break;
    case SDL_KEYDOWN: keyDown(event.key.keysym.sym, event.key.keysym.mod, modal); break;
    case SDL_TEXTINPUT:
      // Typed text goes to a panel only after a click on one, with no question open and without
      // Ctrl or Alt, so shortcuts such as Ctrl+S type nothing.
      if (keysToPanel_ && !question_ && (SDL_GetModState() & (KMOD_CTRL | KMOD_ALT)) == 0) {
        panels_->type(event.text.text);
        runPanelInput(modal);
      }
      break;
    case SDL_WINDOWEVENT:
      // An exposed window redraws everything; a size change rebuilds the layout through resized.
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) fullRedraw_ = true;
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized(event.window.data1, event.window.data2);
      break;
    default: break;
  }
}

void Viewer::mouseDown(int x, int y, int button, bool modal) {
  lastX_ = x;
  lastY_ = y;
  // An open question takes every click; clicks outside its buttons do nothing.
  if (question_) {
    for (int i = 0; i < static_cast<int>(question_->buttons.size()); ++i)
      if (layout_.questionButton(i).contains(x, y)) choose(i);
    return;
  }
  // A press that a panel takes goes no further, and keys go to the panels from then on.
  if (panels_->press(x, y, hostButton(button), panelQualifiers(SDL_GetModState()), modal)) {
    keysToPanel_ = true;
    runPanelInput(modal);
    return;
  }
  keysToPanel_ = false;
  // Inside a blocking panel only the panels take clicks, and only the left button acts on the
  // timeline, views and list.
  if (modal || button != SDL_BUTTON_LEFT) return;
  using B = WindowLayout::Button;
  const auto pressed = [&](B which) { return layout_.button(which).contains(x, y); };
  if (pressed(B::First)) playback_->scrub(playback_->first());
  else if (pressed(B::StepBack)) playback_->step(-1);
  else if (pressed(B::PlayPause)) playback_->toggle();
  else if (pressed(B::StepForward)) playback_->step(1);
  else if (pressed(B::Last)) playback_->scrub(playback_->last());
  else if (layout_.scrubBar().contains(x, y)) {
    scrubbing_ = true;
    playback_->scrub(layout_.frameAt(x, playback_->first(), playback_->last()));
  } else if (layout_.perspectiveView().contains(x, y)) {
    orbiting_ = true;
  } else if (const int row = layout_.itemRowAt(x, y); row >= 0 && row < static_cast<int>(scene_->entries().size())) {
    const ItemEntry& entry = scene_->entries()[static_cast<std::size_t>(row)];
    // As in the host's own item list: a click selects the item, and opens its options when it has some.
    selected_ = entry.item;
    scene_->select(entry.item);
    // The pass lets the spline objects draw the new selection; the full redraw repaints the item
    // list, which compose draws only then.
    scene_->refresh();
    viewsStale_ = true;
    fullRedraw_ = true;
    trace("selected \"" + entry.item + "\"");
    if (!scene_->openOptions(entry)) {
      // Not an error: plain items (anchors, the mesh without a deformer) have nothing to open.
      message_ = entry.item + " has no options panel" + (entry.server.empty() ? "" : " in " + entry.server);
      messageIsError_ = false;
    } else {
      panelItem_ = entry.item;
      keysToPanel_ = true;
      runPanelInput(false);
    }
  }
}

// Any release ends an orbit or scrub drag, and the panels always see the release, so a drag that
// began on a panel ends there.
void Viewer::mouseUp(int button, bool modal) {
  orbiting_ = false;
  scrubbing_ = false;
  panels_->release(hostButton(button), panelQualifiers(SDL_GetModState()));
  runPanelInput(modal);
}

void Viewer::mouseMove(int x, int y, bool modal) {
  const int dx = x - lastX_, dy = y - lastY_;
  lastX_ = x;
  lastY_ = y;
  if (orbiting_) {
    orbit_ = orbitDragged(orbit_, dx, dy);
    viewsStale_ = true;
  } else if (scrubbing_) {
    playback_->scrub(layout_.frameAt(x, playback_->first(), playback_->last()));
  } else if (!question_) {
    // With no panel capturing the pointer, the move is only hovering and does not count as a panel
    // change.
    const bool hovering = !panels_->capturing();
    panels_->move(x, y);
    runPanelInput(modal, hovering);
  }
}

void Viewer::keyDown(int key, int modifiers, bool modal) {
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  if (question_) {
    // Esc picks the last button (Cancel) and Return the first (Save or OK).
    if (key == SDLK_ESCAPE) choose(static_cast<int>(question_->buttons.size()) - 1);
    if (key == SDLK_RETURN) choose(0);
    return;
  }
  if (ctrl && key == SDLK_s) {
    if (modal) return showError("Close the dialog before saving");
    return save();
  }
  if (ctrl && key == SDLK_q) return modal ? void(quitPending_ = true) : requestQuit();
  // Keys stop going to the panels once the pointer is off every panel window and no panel is
  // topmost.
  if (keysToPanel_ && panels_->at(lastX_, lastY_) == nullptr && !scene_->host().panels().topmost()) keysToPanel_ = false;
  if (keysToPanel_) {
    // Keys that panelKeyCode does not map are dropped.
    if (const std::optional<int> code = panelKeyCode(key)) {
      panels_->key(*code, panelQualifiers(modifiers));
      runPanelInput(modal);
    }
    return;
  }
  // Inside a blocking panel the timeline and framing keys do nothing.
  if (modal) return;
  switch (key) {
    case SDLK_a: frameScene(); break;
    case SDLK_SPACE: playback_->toggle(); break;
    case SDLK_RIGHT: playback_->step(1); break;
    case SDLK_LEFT: playback_->step(-1); break;
    case SDLK_HOME: playback_->scrub(playback_->first()); break;
    case SDLK_END: playback_->scrub(playback_->last()); break;
    default: break;
  }
}

// Inside a blocking panel the host's own loop delivers what was queued.
void Viewer::runPanelInput(bool modal, bool hovering) {
  if (modal) return;
  // Running the panels can open, close or resize them, so they are arranged again right after.
  panels_->run();
  panels_->arrange(layout_.width, layout_.height);
  if (!hovering) panelChanged_ = true;
  panelTouched_ = true;
  // With tracing on, the panels' description is written only when it changed since the last one.
  if (options_.trace) {
    const std::string description = panels_->describe();
    if (description != lastDescription_) {
      lastDescription_ = description;
      out_ << description << std::flush;
    }
  }
}

// The host calls this inside a blocking panel for its next input. Further events are handled only
// until one is queued for the panels, so one batch is delivered at a time; false means a close
// came.
bool Viewer::waitForPanelInput() {
  simhost::PanelService& service = scene_->host().panels();
  while (!quitPending_) {
    compose();
    present();
    SDL_Event event;
    if (waitEvent(&event, static_cast<int>(kIdleWaitMs))) {
      handle(event, true);
      while (service.input().pending() == 0 && SDL_PollEvent(&event)) handle(event, true);
    }
    if (service.input().pending() > 0) return true;
  }
  return false;
}

// Binds under kProgressPoints and quiet passes show nothing. Between the first report and the
// last, drawings are at least 40 ms apart: reports at 0, 10 and 45 ms draw the first and third.
void Viewer::bindingProgress(std::size_t done, std::size_t total) {
  if (total < kProgressPoints || quiet_) return;
  const std::uint64_t now = SDL_GetTicks64();
  if (done != 0 && done != total && now - lastProgressDraw_ < kProgressRedrawMs) return;
  lastProgressDraw_ = now;
  // Inside a module call: the window is kept drawn and a close is remembered; other input waits.
  SDL_Event event;
  // Other input is dropped here, only a close is kept, because nothing but the bar may change
  // during a bind.
  while (SDL_PollEvent(&event))
    if (event.type == SDL_QUIT) quitPending_ = true;
  compose();
  drawProgress(done, total);
  present();
  char line[96];
  std::snprintf(line, sizeof line, "binding %zu %zu", done, total);
  trace(line);
}

// Zoom back to 1.0 gives the perspective view its first distance after the scene bounds are taken
// again.
void Viewer::frameScene() {
  // As the host's "Fit All": every view shows the whole scene again, the perspective view at its first distance.
  const simhost::Rect views = layout_.views();
  scene_->frameScene(views.w, views.h);
  quietPass();  // the splines draw their markers at the new scale
  orbit_.zoom = 1.0;
  viewsStale_ = true;
  trace("framed");
}

// A frame pass only for the splines to draw again at a new scale: the points
// are bound already, so no bar of the binding shows.
void Viewer::quietPass() {
  // The flag keeps bindingProgress from drawing a bar during this pass.
  quiet_ = true;
  scene_->refresh();
  quiet_ = false;
}

// Reports of the same size are ignored. The scene learns the new view size and runs a quiet pass
// so the splines redraw at the new scale.
void Viewer::resized(int width, int height) {
  if (width == layout_.width && height == layout_.height) return;
  layout_.width = width;
  layout_.height = height;
  canvas_.resize(width, height, c::kBackground);
  window_->resized(width, height);
  if (scene_) {
    const simhost::Rect views = layout_.views();
    scene_->setViewSize(views.w, views.h);
    quietPass();
  }
  viewsStale_ = true;
  fullRedraw_ = true;
  char line[64];
  std::snprintf(line, sizeof line, "layout %d %d", width, height);
  trace(line);
}

// --- saving and quitting ---

void Viewer::requestQuit() {
  // The modified state is taken fresh here, since the throttled check may be up to 250 ms old.
  modified_ = scene_ && scene_->modified();
  if (!modified_) {
    quit_ = true;
    return;
  }
  // The button order maps to Answer by adding one: Save is index 0 and Answer 1 (Save), Don't Save
  // is Discard and Cancel is Cancel.
  question_ = Question{true, "The scene has unsaved changes.", "Save them before quitting?",
                       {"Save", "Don't Save", "Cancel"}};
  trace("question unsaved changes");
}

void Viewer::choose(int button) {
  if (!question_) return;
  // A module's question is only marked; askModule's loop sees the choice and closes it.
  if (!question_->quitting) {
    question_->chosen = button;  // askModule's loop takes it
    return;
  }
  question_.reset();
  // E.g. Don't Save at index 1 becomes Answer 2, Discard; Cancel only closes the question.
  answerQuestion(static_cast<Answer>(button + 1));
}

// Inside the module's call: the window keeps drawing until the user answers.
bool Viewer::askModule(const std::string& title, const std::string& text) {
  // Any question already showing, such as the unsaved-changes one, is put back afterwards. A close
  // while waiting ends the loop with chosen still -1, which counts as Cancel.
  const std::optional<Question> outer = question_;
  question_ = Question{false, title, text, {"OK", "Cancel"}};
  trace("question " + title + ": " + text);
  while (question_->chosen < 0 && !quitPending_) {
    compose();
    present();
    SDL_Event event;
    if (waitEvent(&event, static_cast<int>(kIdleWaitMs))) handle(event, true);
  }
  const bool ok = question_->chosen == 0;
  question_ = outer;
  trace(std::string("answer ") + (ok ? "OK" : "Cancel"));
  return ok;
}

void Viewer::answerQuestion(Answer answer) {
  if (answer == Answer::Save) {
    save();
    // Quits only when saving succeeded; a failed save leaves its error showing and the window
    // open.
    quit_ = !scene_->modified();
  } else if (answer == Answer::Discard) {
    quit_ = true;
  }
}

// Save errors are shown and written to err, not thrown, so the loop goes on.
void Viewer::save() {
  try {
    scene_->save();
    modified_ = false;
    message_ = "Saved " + scene_->file().string();
    messageIsError_ = false;
    trace("saved " + scene_->file().string());
  } catch (const std::exception& e) {
    showError(e.what());
  }
}

// The status line holds one message, so a later one replaces this one.
void Viewer::showError(const std::string& text) {
  message_ = text;
  messageIsError_ = true;
  err_ << "flexhost: " << text << '\n' << std::flush;
  trace("error " + text);
}

// Only the "module" and "error" kinds are shown, the last one winning the status line. Clearing
// the records means each entry is shown only once.
void Viewer::readHostLog() {
  simhost::Host& host = scene_->host();
  for (const simhost::LogEntry& entry : host.logEntries()) {
    if (entry.kind == "module" || entry.kind == "error") showError("module: " + withEnglish(entry.text));
  }
  host.clearRecords();
}

void Viewer::trace(const std::string& line) {
  if (options_.trace) out_ << line << '\n' << std::flush;
}

// --- drawing ---

void Viewer::compose() {
  // parts_ collects the window rectangles this drawing changed, empty meaning all of it. The panel
  // rectangles plus the question flag are compared with the last drawing's to decide a full
  // redraw.
  parts_.clear();
  // Panels that opened, closed, moved or grew leave old pixels: everything is drawn again.
  std::vector<int> layout;
  if (scene_) {
    for (const simhost::Panel* panel : scene_->host().panels().openOrder()) {
      layout.insert(layout.end(), {panel->position().x, panel->position().y, panel->width(), panel->height()});
    }
  }
  layout.push_back(question_ ? 1 : 0);
  const bool full = fullRedraw_ || layout != lastLayout_;
  fullRedraw_ = false;
  lastLayout_ = layout;
  if (full) canvas_.fillAll(c::kBackground);
  if (scene_) {
    // Rendering the views is the costly step, so it runs only when something marked them stale.
    const bool fresh = viewsStale_;
    if (viewsStale_) {
      const simhost::Rect views = layout_.views();
      views_ = scene_->renderViews(orbit_, views.w, views.h, highlight());
      viewsStale_ = false;
    }
    // With no panel over them the views go to the window straight from their picture (see present).
    viewsDirect_ = !full && !panelOverViews();
    if (!viewsDirect_ && (fresh || full)) pasteImage(canvas_, views_, 0, 0);
    if (fresh && !viewsDirect_) parts_.push_back(layout_.views());
    viewsToShow_ = fresh && viewsDirect_;
    drawTimeline();
    parts_.push_back(layout_.timeline());
    if (full) drawItems();
    // Panels are drawn over whatever was drawn under them.
    panels_->draw(canvas_);
    for (const simhost::Panel* panel : scene_->host().panels().openOrder()) {
      // Each panel's area includes its title bar and a one-pixel frame, at least 80 wide;
      // panelOverViews uses the same rectangle.
      parts_.push_back({panel->position().x - 1, panel->position().y - L::kTitleBarHeight - 1,
                        std::max(panel->width(), 80) + 2, panel->height() + L::kTitleBarHeight + 2});
    }
  }
  drawStatus();
  parts_.push_back(layout_.status());
  if (question_) {
    drawQuestion();
    parts_.push_back(layout_.questionBox());
  }
  // Any parts pushed are dropped so present updates the whole window.
  if (full) parts_.clear();  // the whole window
}

void Viewer::drawTimeline() {
  using B = WindowLayout::Button;
  canvas_.fill(layout_.timeline(), c::kFace);
  drawButton(canvas_, layout_.button(B::First), "|<");
  drawButton(canvas_, layout_.button(B::StepBack), "<|");
  drawButton(canvas_, layout_.button(B::PlayPause), playback_->playing() ? "Pause" : "Play", playback_->playing());
  drawButton(canvas_, layout_.button(B::StepForward), "|>");
  drawButton(canvas_, layout_.button(B::Last), ">|");
  const simhost::Rect bar = layout_.scrubBar();
  canvas_.fill(bar, c::kBackground);
  canvas_.outline(bar, c::kEdge);
  const int first = playback_->first(), last = playback_->last();
  // A tick every frame when they fit, else every tenth.
  const int every = (last - first) * 4 > bar.w ? 10 : 1;
  for (int f = first; f <= last; ++f) {
    if ((f - first) % every != 0) continue;
    const int x = layout_.scrubX(f, first, last);
    canvas_.line(x, bar.y + bar.h - 6, x, bar.y + bar.h - 2, c::kDimText);
  }
  // The selected item's keys, as the host's timeline shows them.
  for (const int f : scene_->keyFrames(selected_)) {
    if (f < first || f > last) continue;
    const int x = layout_.scrubX(f, first, last);
    canvas_.fill({x - 1, bar.y + 2, 3, bar.h - 8}, c::kKey);
  }
  const int x = layout_.scrubX(playback_->frame(), first, last);
  canvas_.fill({x - 2, bar.y + 2, 5, bar.h - 4}, c::kAccent);
  char text[96];
  if (playback_->playing()) {
    std::snprintf(text, sizeof text, "Frame %d (%d-%d)   %.1f fps", playback_->frame(), first, last, fps_.perSecond());
  } else {
    std::snprintf(text, sizeof text, "Frame %d (%d-%d)   paused", playback_->frame(), first, last);
  }
  drawLabel(canvas_, layout_.timelineText(), text, c::kText);
}

// Drawn only on full redraws. Rows that would cross the panel's bottom stop the list; names indent
// 10 pixels per level, at most 60.
void Viewer::drawItems() {
  const simhost::Rect side = layout_.items();
  canvas_.fill(side, c::kFace);
  canvas_.line(side.x, side.y, side.x, side.y + side.h - 1, c::kEdge);
  drawLabel(canvas_, {side.x, side.y, side.w, 24}, "Items (click to open options)", c::kDimText);
  for (std::size_t i = 0; i < scene_->entries().size(); ++i) {
    const ItemEntry& entry = scene_->entries()[i];
    const simhost::Rect row = layout_.itemRow(static_cast<int>(i));
    if (row.y + row.h > side.y + side.h) break;
    const simhost::Rect name{row.x + 10 * std::min(entry.depth, 6), row.y, row.w, row.h};
    if (entry.item == selected_) canvas_.fill(row, c::kSelected);
    else if (entry.instance) canvas_.fill(row, c::kFaceLit);
    // Outlines the item whose panel was opened last, while any panel is open.
    if (!entry.item.empty() && entry.item == highlight().panelOpen) canvas_.outline(row, {kPanelOpenColor.r, kPanelOpenColor.g, kPanelOpenColor.b});
    drawLabel(canvas_, name, entry.item, entry.instance ? c::kText : c::kDimText);
    if (!entry.server.empty()) {
      const int w = textWidth(entry.server);
      drawText(canvas_, entry.server, c::kAccent, row.x + row.w - w - 6, row.y + (row.h - simhost::kTextHeight) / 2);
    }
  }
}

void Viewer::drawStatus() {
  const simhost::Rect r = layout_.status();
  canvas_.fill(r, c::kEdge);
  std::string left = message_;
  // Without a message the line shows the key help.
  if (left.empty()) left = "Space play/pause   arrows step   drag the perspective view to turn it, wheel to zoom   A frame the scene   Ctrl+S save";
  drawLabel(canvas_, r, left, messageIsError_ ? c::kError : c::kText);
  if (modified_) {
    const std::string mark = "modified";
    drawText(canvas_, mark, c::kAccent, r.x + r.w - textWidth(mark) - 8, r.y + (r.h - simhost::kTextHeight) / 2);
  }
}

// Esc and Return map to the last and first of these buttons.
void Viewer::drawQuestion() {
  const simhost::Rect box = layout_.questionBox();
  canvas_.fill(box, c::kFace);
  canvas_.outline(box, c::kAccent);
  drawLabel(canvas_, {box.x, box.y + 10, box.w, 20}, question_->first, c::kText, true);
  drawLabel(canvas_, {box.x, box.y + 32, box.w, 20}, question_->second, c::kText, true);
  for (std::size_t i = 0; i < question_->buttons.size(); ++i)
    drawButton(canvas_, layout_.questionButton(static_cast<int>(i)), question_->buttons[i]);
}

void Viewer::drawProgress(std::size_t done, std::size_t total) {
  const simhost::Rect views = layout_.views();
  const simhost::Rect box{views.x + views.w / 2 - 200, views.y + views.h / 2 - 30, 400, 60};
  canvas_.fill(box, c::kFace);
  canvas_.outline(box, c::kEdge);
  // On a full redraw parts_ is already empty, meaning the whole window, so the box is added only
  // otherwise.
  if (!parts_.empty()) parts_.push_back(box);
  char text[96];
  std::snprintf(text, sizeof text, "Binding %zu of %zu points", done, total);
  drawLabel(canvas_, {box.x, box.y + 6, box.w, 20}, text, c::kText, true);
  const simhost::Rect bar{box.x + 16, box.y + 32, box.w - 32, 14};
  canvas_.outline(bar, c::kEdge);
  // E.g. 5000 of 20000 points fills a quarter of the bar's inner width; a zero total fills
  // nothing.
  const double share = total ? static_cast<double>(done) / static_cast<double>(total) : 0.0;
  canvas_.fill({bar.x + 1, bar.y + 1, static_cast<int>((bar.w - 2) * share), bar.h - 2}, c::kAccent);
}

// The panels may move the pointer; lastX_ and lastY_ follow so the next move's difference leaves
// out that jump. The title changes only when the modified state does.
void Viewer::present() {
  if (panels_) {
    const PanelWindows::PointerSync sync = panels_->syncPointer();
    if (sync.warpTo) {
      window_->warpPointer(sync.warpTo->x, sync.warpTo->y);
      lastX_ = sync.warpTo->x;
      lastY_ = sync.warpTo->y;
    }
    window_->showPointer(sync.shown);
  }
  if (modified_ != titleModified_) {
    titleModified_ = modified_;
    window_->setTitle("flexhost view - " + options_.scene.filename().string() + (modified_ ? " *" : ""));
  }
  window_->draw(canvas_, parts_);
  std::vector<simhost::Rect> shown = parts_;
  if (viewsToShow_) {
    // The direct picture has three bytes per pixel and starts at the window's top left, where the
    // views are.
    window_->draw(views_.pixels.data(), views_.width * 3, {0, 0, views_.width, views_.height});
    shown.push_back(layout_.views());
    viewsToShow_ = false;
  }
  window_->update(shown);
}

// The panel item is empty once every panel is closed, so the outline and highlight go away.
ItemHighlight Viewer::highlight() const {
  // The item whose panel was opened last, while any panel is open.
  const bool open = scene_ && !scene_->host().panels().openOrder().empty();
  return {selected_, open ? panelItem_ : std::string()};
}

bool Viewer::panelOverViews() const {
  const simhost::Rect views = layout_.views();
  for (const simhost::Panel* panel : scene_->host().panels().openOrder()) {
    const simhost::Rect r{panel->position().x - 1, panel->position().y - L::kTitleBarHeight - 1,
                          std::max(panel->width(), 80) + 2, panel->height() + L::kTitleBarHeight + 2};
    // Overlap test of two half-open rectangles: they overlap when each starts before the other
    // ends on both axes.
    if (r.x < views.x + views.w && views.x < r.x + r.w && r.y < views.y + views.h && views.y < r.y + r.h) return true;
  }
  return false;
}

}  // namespace flexhost
