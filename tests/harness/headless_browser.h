// Chromium without a screen, driven over its DevTools pipe (the browser reads
// commands on descriptor 3 and answers on 4, each a JSON text ended by a NUL),
// for tests that look at a page as a reader's browser shows it: what its
// console says, what it fetches, how wide it lays out, what it looks like.
// The browser gets a new empty profile and home, removed at the end.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/harness/scratch_files.h"

// The browser's program, or empty when none is installed.
std::string FindChromium();

struct HeadlessBrowser {
  pid_t pid = -1;
  int to_browser = -1;
  int from_browser = -1;
  std::string pending;  // received bytes not yet split into messages
  int last_id = 0;
  std::string session;  // the page's session, once attached
  std::vector<std::string> events;  // every event received, in order
  std::unique_ptr<ScratchDirectory> profile;
};

// Starts the browser with one blank page attached; false, with the reason in
// *why, when it cannot.
bool StartBrowser(HeadlessBrowser& browser, const std::string& program, std::string* why);

// Sends a command (to the page's session unless to_browser) and returns the
// answer's JSON text; events that come meanwhile go to browser.events. An
// answer that is an error, or none within the time, ends the test's check
// with a message: the returned text then starts with "error:".
std::string SendCommand(HeadlessBrowser& browser, const std::string& method,
                        const std::string& params = "{}", bool to_browser = false);

// Waits for the page's event `method`, looking first at the events received
// since position *from (which it moves past the event). False on time-out.
bool WaitForEvent(HeadlessBrowser& browser, const std::string& method, size_t* from);

// Closes the browser and waits for its end (killing it when it hangs).
void StopBrowser(HeadlessBrowser& browser);

// The page's DOM as the browser serialises it once loaded (--dump-dom), by
// a browser of its own with a new profile; the reason in *why on failure.
std::string DumpDom(const std::string& program, const std::string& url, std::string* why);

// The JSON string or number after "key": in text, decoded; empty when absent.
std::string JsonField(const std::string& text, const std::string& key);

// Standard base64, for the screenshots the browser sends.
std::string DecodeBase64(const std::string& text);
