// Starting the window system for a Qt program without Qt's own failure: when no display can be
// opened (no DISPLAY at all, a DISPLAY with no X server behind it, a WAYLAND_DISPLAY this Qt
// cannot use), Qt prints a paragraph about reinstalling and aborts. Instead the program says in
// one line why it cannot start and ends with the code it chose for "no display".
//
// Use: `DisplayStartGuard guard("prog", code, argc, argv); QApplication app(argc, argv);
// guard.Started();` Qt's messages are held while the window system starts and handed on once
// it has.
#pragma once

#include <unistd.h>

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace display_start {

inline std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The window system the user asked Qt for: the last -platform (or --platform) argument, else
// QT_QPA_PLATFORM; empty when neither names one.
inline std::string ChosenPlatform(int argc, char** argv) {
  std::string chosen;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
      chosen = argv[++i];
  return chosen.empty() ? Environment("QT_QPA_PLATFORM") : chosen;
}

// Why no window could be shown, in words for the user, from what the environment names.
inline std::string WhyNoDisplay(const std::string& platform) {
  const std::string display = Environment("DISPLAY");
  const std::string wayland = Environment("WAYLAND_DISPLAY");
  const bool x11 = platform.empty() || platform.find("xcb") != std::string::npos;
  const bool wayland_only = !x11 && platform.find("wayland") != std::string::npos;
  if (!x11 && !wayland_only) return "the window system \"" + platform + "\" could not be started";
  if (x11 && !display.empty()) return "no X server answers on display \"" + display + "\"";
  if (!wayland.empty())
    return "the Wayland display \"" + wayland +
           "\" cannot be used (this Qt has no Wayland support, or no compositor answers there)" +
           (x11 ? " and DISPLAY is not set" : "");
  return "DISPLAY is not set";
}

class DisplayStartGuard {
 public:
  // Ends the process at once, with the line and `failure_code`, when the environment names no
  // display at all; otherwise stands by for Qt's start.
  DisplayStartGuard(const char* program, int failure_code, int argc, char** argv) {
    program_ = program;
    failure_code_ = failure_code;
    platform_ = ChosenPlatform(argc, argv);
    if (platform_.empty() && Environment("DISPLAY").empty() &&
        Environment("WAYLAND_DISPLAY").empty())
      GiveUp();
    previous_ = qInstallMessageHandler(&Hold);
  }
  DisplayStartGuard(const DisplayStartGuard&) = delete;
  DisplayStartGuard& operator=(const DisplayStartGuard&) = delete;
  ~DisplayStartGuard() { Started(); }

  // The window system is up: Qt's messages go their usual way again, the held ones first.
  void Started() {
    if (previous_ == nullptr) return;
    qInstallMessageHandler(previous_);
    for (const HeldMessage& m : held_()) {
      const QMessageLogContext context(m.file, m.line, m.function, m.category);
      previous_(m.type, context, m.text);
    }
    held_().clear();
    previous_ = nullptr;
  }

 private:
  struct HeldMessage {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
  };

  static std::vector<HeldMessage>& held_() {
    static std::vector<HeldMessage> messages;
    return messages;
  }

  // Qt reports a window system it cannot start as a fatal message and then aborts; the line
  // replaces its report, and _exit keeps the half-made application from being torn down.
  [[noreturn]] static void GiveUp() {
    std::fprintf(stderr, "%s: cannot show its window: %s\n", program_,
                 WhyNoDisplay(platform_).c_str());
    std::fflush(nullptr);
    _exit(failure_code_);
  }

  static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) GiveUp();
    held_().push_back({type, context.file, context.line, context.function, context.category, text});
  }

  static inline const char* program_ = "";
  static inline int failure_code_ = 1;
  static inline std::string platform_;
  static inline QtMessageHandler previous_ = nullptr;
};

}  // namespace display_start
