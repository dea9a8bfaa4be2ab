#pragma once
// Plays a panel script on the panel of one applied server, as a user at the
// host would: the host opens the panel through the server's options entry,
// the steps go through the host's scripted input (pointer, keys, its own
// controls, its question boxes and menus), scene edits through the host's own
// tools. After each step the open panels can be written as pictures.

#include <filesystem>
#include <string>
#include <vector>

#include "player/panel_script.h"
#include "lwsdk/lw_types.h"
#include "simhost/host.h"

namespace flexhost {

class PanelSession {
 public:
  // `pictureFolder` empty: no pictures.
  PanelSession(simhost::Host& host, LWInstance instance, std::filesystem::path pictureFolder = {});

  // The host's options entry for the instance; false (with problems()) when
  // no panel opened.
  bool open();

  // Plays every step; what went wrong is in problems(), one line each,
  // beginning with the step's place in the script.
  void play(const PanelScript& script);

  // The user closes the panel (and any dialog) and leaves the host's input empty.
  void close();

  const std::vector<std::string>& problems() const { return problems_; }
  const std::vector<std::filesystem::path>& pictures() const { return pictures_; }
  // The title of the panel the options entry opened.
  const std::string& title() const { return title_; }

 private:
  void queueStep(const PanelScript& script, std::size_t index);
  void queueAction(const ScriptStep& step);
  void afterStep(const ScriptStep& step, std::size_t number, std::size_t logMark);
  void writePictures(std::size_t number);
  void moveItem(const ScriptStep& step);
  void keyEnvelope(const ScriptStep& step);
  void problem(const ScriptStep& step, const std::string& what);

  simhost::Host& host_;
  LWInstance instance_;
  std::filesystem::path pictureFolder_;
  std::vector<std::string> problems_;
  std::vector<std::filesystem::path> pictures_;
  std::string title_;
};

}  // namespace flexhost
