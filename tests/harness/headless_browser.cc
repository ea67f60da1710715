/*
 * Runs Chromium as a child process and lets a test talk to it over two pipes, or just collects the
 * DOM it prints. StartBrowser spawns it and attaches to a blank page; after that SendCommand
 * writes numbered messages and reads until the answer with the same number comes. Events that
 * arrive in between are queued in browser.events, where WaitForEvent looks before it reads more.
 * Both read through NextMessage, which cuts the byte stream at its NULs, so bytes left over stay
 * in browser.pending for the next call. StopBrowser must come last, after a failed start too,
 * since it frees the process, the pipes and the profile.
 */
#include "tests/harness/headless_browser.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

// The limit for one whole command or event wait, not for each message read during it.
constexpr int kAnswerTimeoutMs = 20000;

bool Executable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// Reads what the browser has sent within timeout_ms into browser.pending;
// false when it sent nothing more (closed, or the time ran out).
bool Receive(HeadlessBrowser& browser, int timeout_ms) {
  pollfd ready{browser.from_browser, POLLIN, 0};
  // A time-out gives 0 and an error -1. A closed pipe counts as ready, and the read below then
  // returns 0.
  if (poll(&ready, 1, timeout_ms) <= 0) return false;
  char chunk[65536];
  const ssize_t n = read(browser.from_browser, chunk, sizeof chunk);
  if (n <= 0) return false;
  browser.pending.append(chunk, static_cast<size_t>(n));
  return true;
}

// The next whole message, waiting up to the deadline; empty when none came.
std::string NextMessage(HeadlessBrowser& browser, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    const size_t end = browser.pending.find('\0');
    if (end != std::string::npos) {
      std::string message = browser.pending.substr(0, end);
      browser.pending.erase(0, end + 1);
      return message;
    }
    // Worked out anew on each round, so many small reads cannot stretch the wait past the
    // deadline. Messages already in pending are handed out before the clock is looked at.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !Receive(browser, static_cast<int>(left.count()))) return {};
  }
}

// A pipe may take only part of a long message, so this goes on from where the last write stopped.
bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Takes codes up to 0xFFFF, which is all that four hex digits can give. For example 0xE9 becomes
// the two bytes 0xC3 0xA9.
void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string FindChromium() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  // The <= lets an empty last entry count: with "/usr/bin:" the second round starts at 9, the
  // length, and gives an empty dir, which in PATH means the current directory.
  for (size_t start = 0; start <= dirs.size();) {
    const size_t colon = dirs.find(':', start);
    const std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    for (const char* name : {"chromium", "chromium-browser"}) {
      const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
      if (Executable(candidate)) return candidate;
    }
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return {};
}

namespace {

// The browser with the flags every run takes, a profile and a home of its
// own, its error output in the profile's log; descriptors 3 and 4 for the
// DevTools pipe when given. 0 and the reason in *why when it cannot start.
pid_t SpawnChromium(const std::string& program, const ScratchDirectory& profile,
                    const std::vector<std::string>& extra, int output_fd, int commands_fd,
                    int answers_fd, std::string* why) {
  std::vector<std::string> args = {program,
                                   "--headless",
                                   "--disable-gpu",
                                   "--disable-quic",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--user-data-dir=" + profile.PathOf("profile")};
  // Its sandbox refuses to start for root; nobody else needs it off.
  if (geteuid() == 0) args.push_back("--no-sandbox");
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of args, so args must not grow or change from here until
  // the spawn.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  // Everything it keeps goes to the profile's folder, nothing to the user's.
  std::vector<std::string> settings;
  // The inherited values of the three settings are left out, so that each name appears once, with
  // the value added below.
  for (char** entry = environ; *entry; ++entry) {
    const std::string setting = *entry;
    if (!setting.starts_with("HOME=") && !setting.starts_with("XDG_CONFIG_HOME=") &&
        !setting.starts_with("XDG_CACHE_HOME=")) {
      settings.push_back(setting);
    }
  }
  settings.push_back("HOME=" + profile.path);
  settings.push_back("XDG_CONFIG_HOME=" + profile.PathOf("config"));
  settings.push_back("XDG_CACHE_HOME=" + profile.PathOf("cache"));
  std::vector<char*> envp;
  for (std::string& setting : settings) envp.push_back(setting.data());
  envp.push_back(nullptr);

  // The child carries these out in the order they are added, before the program starts.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (output_fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, output_fd, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  const std::string log = profile.PathOf("browser.log");
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The copies on 3 and 4 stay open in the browser, while the pipe ends made with O_CLOEXEC close
  // when it starts.
  if (commands_fd >= 0) posix_spawn_file_actions_adddup2(&actions, commands_fd, 3);
  if (answers_fd >= 0) posix_spawn_file_actions_adddup2(&actions, answers_fd, 4);
  pid_t pid = 0;
  // posix_spawn returns the error number itself, which is why strerror gets spawned and not errno.
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    *why = "cannot start " + program + ": " + std::strerror(spawned);
    return 0;
  }
  return pid;
}

}  // namespace

bool StartBrowser(HeadlessBrowser& browser, const std::string& program, std::string* why) {
  browser.profile = std::make_unique<ScratchDirectory>();
  int commands[2], answers[2];
  if (pipe2(commands, O_CLOEXEC) != 0 || pipe2(answers, O_CLOEXEC) != 0) {
    *why = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  browser.pid = SpawnChromium(program, *browser.profile, {"--remote-debugging-pipe", "about:blank"}, -1,
                              commands[0], answers[1], why);
  // The browser has its own copies of these ends. Were answers[1] still open here, reading would
  // never see the end of the stream when the browser exits.
  close(commands[0]);
  close(answers[1]);
  browser.to_browser = commands[1];
  browser.from_browser = answers[0];
  if (browser.pid == 0) {
    // StopBrowser takes a pid above 0 for a running child. The two pipe ends kept here are still
    // its to close.
    browser.pid = -1;
    return false;
  }
  const std::string log = browser.profile->PathOf("browser.log");
  // A page of its own, attached in flat mode: its messages carry the session.
  const std::string target = SendCommand(browser, "Target.createTarget", R"({"url":"about:blank"})", true);
  const std::string target_id = JsonField(target, "targetId");
  if (target_id.empty()) {
    *why = "no page: " + target + " (log: " + ReadFileText(log).substr(0, 2000) + ")";
    return false;
  }
  const std::string attached = SendCommand(
      browser, "Target.attachToTarget", R"({"targetId":")" + target_id + R"(","flatten":true})", true);
  browser.session = JsonField(attached, "sessionId");
  if (browser.session.empty()) {
    *why = "cannot attach to the page: " + attached;
    return false;
  }
  return true;
}

// Reads on until its own answer comes, under one deadline for all the messages on the way. Answers
// to other numbers, such as a late one to a command that timed out, are dropped.
std::string SendCommand(HeadlessBrowser& browser, const std::string& method, const std::string& params,
                        bool to_browser) {
  const int id = ++browser.last_id;
  std::string message = "{\"id\":" + std::to_string(id) + ",\"method\":\"" + method + "\",\"params\":" + params;
  if (!to_browser && !browser.session.empty()) message += ",\"sessionId\":\"" + browser.session + "\"";
  message += "}";
  message += '\0';
  if (!WriteAll(browser.to_browser, message)) return "error: cannot send " + method;
  // The comma closes the number: the start for command 1 does not match the answer to command 12.
  // The match needs the id to come first in the message, with no spaces.
  const std::string answer_start = "{\"id\":" + std::to_string(id) + ",";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
  for (;;) {
    std::string received = NextMessage(browser, deadline);
    if (received.empty()) return "error: no answer to " + method;
    if (received.starts_with(answer_start)) {
      // Both are looked for because a good result may itself hold a field called error.
      if (received.find("\"error\":") != std::string::npos && received.find("\"result\":") == std::string::npos) {
        return "error: " + method + ": " + received;
      }
      return received;
    }
    if (received.find("\"method\":") != std::string::npos) browser.events.push_back(std::move(received));
  }
}

// With *from at 2 and the event at position 3, *from becomes 4, so the next call finds a later
// one. Events passed over on the way are not looked at again through the same *from.
bool WaitForEvent(HeadlessBrowser& browser, const std::string& method, size_t* from) {
  const std::string wanted = "\"method\":\"" + method + "\"";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
  for (;;) {
    for (; *from < browser.events.size(); ++*from) {
      if (browser.events[*from].find(wanted) != std::string::npos) {
        ++*from;
        return true;
      }
    }
    std::string received = NextMessage(browser, deadline);
    if (received.empty()) return false;
    browser.events.push_back(std::move(received));
  }
}

void StopBrowser(HeadlessBrowser& browser) {
  if (browser.pid > 0) {
    browser.session.clear();
    // The answer is ignored: whether the browser has gone is settled by waitpid below.
    SendCommand(browser, "Browser.close", "{}", true);
    int status = 0;
    // Up to 100 looks 50 ms apart, so about five seconds before the kill.
    for (int waited = 0; waited < 100; ++waited) {
      if (waitpid(browser.pid, &status, WNOHANG) == browser.pid) {
        browser.pid = -1;
        break;
      }
      usleep(50000);
    }
    if (browser.pid > 0) {
      kill(browser.pid, SIGKILL);
      waitpid(browser.pid, &status, 0);
      browser.pid = -1;
    }
  }
  if (browser.to_browser >= 0) close(browser.to_browser);
  if (browser.from_browser >= 0) close(browser.from_browser);
  browser.to_browser = browser.from_browser = -1;
  // Only now, with the browser gone, since it keeps files in this directory while it runs.
  browser.profile.reset();
}

// A plain text search, not a parser: it takes the first place where the key appears, at whatever
// depth, and expects the value right after the colon.
std::string JsonField(const std::string& text, const std::string& key) {
  const std::string marker = "\"" + key + "\":";
  const size_t at = text.find(marker);
  if (at == std::string::npos) return {};
  size_t k = at + marker.size();
  // A value without quotes runs up to the next comma or closing bracket: "id":42} gives 42.
  if (k < text.size() && text[k] != '"') {
    const size_t end = text.find_first_of(",}]", k);
    return text.substr(k, end - k);
  }
  std::string value;
  for (++k; k < text.size() && text[k] != '"'; ++k) {
    if (text[k] != '\\' || k + 1 >= text.size()) {
      value += text[k];
      continue;
    }
    const char escaped = text[++k];
    switch (escaped) {
      case 'n': value += '\n'; break;
      case 't': value += '\t'; break;
      case 'r': value += '\r'; break;
      case 'b': value += '\b'; break;
      case 'f': value += '\f'; break;
      case 'u':
        if (k + 4 < text.size()) {
          AppendUtf8(value, static_cast<unsigned>(std::strtoul(text.substr(k + 1, 4).c_str(), nullptr, 16)));
          k += 4;
        }
        break;
      // Covers the quote, the backslash and the slash, which stand for themselves.
      default: value += escaped;
    }
  }
  return value;
}

// Each character adds six bits, and a byte goes out once eight are there. "TWE=" brings 18 bits:
// "M" and "a" come out, the = is skipped and the last two bits are dropped.
std::string DecodeBase64(const std::string& text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    const int v = value(c);
    if (v < 0) continue;
    bits = (bits << 6) | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

std::string DumpDom(const std::string& program, const std::string& url, std::string* why) {
  ScratchDirectory profile;
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) {
    *why = std::string("pipe: ") + std::strerror(errno);
    return {};
  }
  const pid_t pid = SpawnChromium(program, profile, {"--dump-dom", url}, output[1], -1, -1, why);
  // The loop below ends only when no writer is left, so this copy has to go first.
  close(output[1]);
  std::string dom;
  // The output is read to its end before waitpid: a browser blocked on a full pipe would never
  // exit.
  if (pid > 0) {
    char chunk[65536];
    ssize_t n;
    while ((n = read(output[0], chunk, sizeof chunk)) > 0) dom.append(chunk, static_cast<size_t>(n));
    int status = 0;
    waitpid(pid, &status, 0);
    // What was read is still returned, so a caller has to look at *why as well. The number shown
    // is the raw wait status: exit code 1 appears as 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      *why = "the browser ended with status " + std::to_string(status) + ": " +
             ReadFileText(profile.PathOf("browser.log")).substr(0, 2000);
    }
  }
  close(output[0]);
  return dom;
}
