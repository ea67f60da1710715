// The game's web page in a real browser (headless Chromium): it loads with
// nothing on the console and nothing fetched, the browser's DOM holds a line
// per empire in each race picture and a label per planet, and at a phone's
// width nothing is wider than the page. The page, its DOM and screenshots at
// 1280 x 800 and 390 x 844 (and of the whole page at those widths) stay in
// the build tree (web-page-test/) for a person to look at.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/harness/headless_browser.h"
#include "tests/programs/web_game.h"

namespace {

constexpr int kDays = 4;

std::string OutputFolder() {
  const std::string folder = std::string(KORVANE_BUILD_DIR) + "/web-page-test";
  mkdir(folder.c_str(), 0755);
  return folder;
}

// The events since `from` that a reader's console would show as errors, and
// every fetch but the page's own.
std::vector<std::string> Complaints(const HeadlessBrowser& browser, size_t from, const std::string& url) {
  std::vector<std::string> complaints;
  for (size_t k = from; k < browser.events.size(); ++k) {
    const std::string& event = browser.events[k];
    const std::string method = JsonField(event, "method");
    const bool error_entry = method == "Log.entryAdded" && JsonField(event, "level") == "error";
    const bool console_error =
        method == "Runtime.consoleAPICalled" &&
        (JsonField(event, "type") == "error" || JsonField(event, "type") == "assert");
    const bool fetch = method == "Network.requestWillBeSent" && JsonField(event, "url") != url &&
                       !JsonField(event, "url").starts_with("data:");
    if (error_entry || console_error || method == "Runtime.exceptionThrown" || fetch) {
      complaints.push_back(event.substr(0, 600));
    }
  }
  return complaints;
}

// A PNG's width and height from its header.
std::pair<int, int> PngSize(const std::string& png) {
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
  auto word = [&](size_t at) {
    return (static_cast<uint8_t>(png[at]) << 24) | (static_cast<uint8_t>(png[at + 1]) << 16) |
           (static_cast<uint8_t>(png[at + 2]) << 8) | static_cast<uint8_t>(png[at + 3]);
  };
  return {word(16), word(20)};
}

// What the page's layout measures at the width the browser shows it.
constexpr const char* kMeasure =
    "[innerWidth, document.documentElement.scrollWidth,"
    " Math.ceil(Math.max(...Array.from(document.querySelectorAll('body *'),"
    " e => e.getBoundingClientRect().right)))].join(' ')";

TEST(WebPageInBrowser, LoadsCleanlyDrawsEveryEmpireAndPlanetAndFitsAPhone) {
  const std::string chromium = FindChromium();
  if (chromium.empty()) {
    GTEST_SKIP() << "no chromium on this machine (scripts/install-deps.sh installs it): "
                    "the web page is not checked in a browser";
  }
  const std::string folder = OutputFolder();
  for (const char* old : {"index.html", "dom.html", "screenshot-1280x800.png", "screenshot-390x844.png",
                          "whole-screenshot-1280x800.png", "whole-screenshot-390x844.png"}) {
    unlink((folder + "/" + old).c_str());
  }
  ScratchDirectory game;
  SetUpWebGame(game);
  for (int day = 1; day <= kDays; ++day) {
    ProgramRun run = RunWebGameDay(game, day, {"--web-dir", folder});
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  }
  const std::string url = "file://" + folder + "/index.html";

  // The DOM as the browser built it from the page.
  std::string why;
  const std::string dom = DumpDom(chromium, url, &why);
  ASSERT_EQ(why, "");
  WriteFixture(folder + "/dom.html", dom);
  static const std::regex chart("<svg class=\"chart\"[\\s\\S]*?</svg>");
  static const std::regex race_line("<polyline class=\"race-line\" data-empire=\"(\\d+)\"");
  std::set<int> in_play;
  for (const auto& [number, name] : kWebGameEmpires) in_play.insert(number);
  int charts = 0;
  for (std::sregex_iterator c(dom.begin(), dom.end(), chart), end; c != end; ++c) {
    ++charts;
    const std::string svg = c->str();
    std::multiset<int> lines;
    for (std::sregex_iterator l(svg.begin(), svg.end(), race_line); l != end; ++l) lines.insert(std::stoi((*l)[1]));
    EXPECT_EQ(lines, std::multiset<int>(in_play.begin(), in_play.end())) << "chart " << charts;
  }
  EXPECT_EQ(charts, 2);
  static const std::regex label("<text class=\"planet-id\"[^>]*>([A-Z]{2})</text>");
  std::multiset<std::string> labels, planets;
  for (std::sregex_iterator l(dom.begin(), dom.end(), label), end; l != end; ++l) labels.insert((*l)[1]);
  for (const PlanetSortEntry& p : ReadRecords<PlanetSortEntry>(game.PathOf("korvaps.dat"))) planets.insert(p.Id);
  EXPECT_EQ(labels, planets);
  EXPECT_NE(dom.find("&lt;Beta&gt; &amp; \"Sons\""), std::string::npos);  // as text, not as markup

  // The page as a reader's browser lays it out, on a desktop and on a phone.
  HeadlessBrowser browser;
  ASSERT_TRUE(StartBrowser(browser, chromium, &why)) << why;
  for (const char* domain : {"Page.enable", "Runtime.enable", "Log.enable", "Network.enable"}) {
    EXPECT_FALSE(SendCommand(browser, domain).starts_with("error:")) << domain;
  }
  const struct {
    int width, height;
    bool mobile;
    const char* screenshot;
  } views[] = {{1280, 800, false, "screenshot-1280x800.png"}, {390, 844, true, "screenshot-390x844.png"}};
  for (const auto& view : views) {
    SCOPED_TRACE(view.screenshot);
    EXPECT_FALSE(SendCommand(browser, "Emulation.setDeviceMetricsOverride",
                             "{\"width\":" + std::to_string(view.width) + ",\"height\":" +
                                 std::to_string(view.height) + ",\"deviceScaleFactor\":1,\"mobile\":" +
                                 (view.mobile ? "true" : "false") + "}")
                     .starts_with("error:"));
    size_t from = browser.events.size();
    const size_t loaded_from = from;
    EXPECT_FALSE(SendCommand(browser, "Page.navigate", "{\"url\":\"" + url + "\"}").starts_with("error:"));
    ASSERT_TRUE(WaitForEvent(browser, "Page.loadEventFired", &from));
    const std::string measured = JsonField(
        SendCommand(browser, "Runtime.evaluate", std::string("{\"expression\":\"") + kMeasure +
                                                     "\",\"returnByValue\":true}"),
        "value");
    int inner = 0, scroll = 0, right = 0;
    ASSERT_EQ(std::sscanf(measured.c_str(), "%d %d %d", &inner, &scroll, &right), 3) << measured;
    EXPECT_EQ(inner, view.width);
    EXPECT_LE(scroll, view.width);
    EXPECT_LE(right, view.width);
    const std::string png = DecodeBase64(
        JsonField(SendCommand(browser, "Page.captureScreenshot", R"({"format":"png"})"), "data"));
    EXPECT_EQ(PngSize(png), std::make_pair(view.width, view.height));
    WriteFixture(folder + "/" + view.screenshot, png);
    // And the whole page at that width, for the person looking.
    const std::string metrics = SendCommand(browser, "Page.getLayoutMetrics");
    const size_t content = metrics.find("\"cssContentSize\"");
    const std::string height = content == std::string::npos ? "" : JsonField(metrics.substr(content), "height");
    if (!height.empty()) {
      const std::string whole = JsonField(
          SendCommand(browser, "Page.captureScreenshot",
                      R"({"format":"png","captureBeyondViewport":true,"clip":{"x":0,"y":0,"width":)" +
                          std::to_string(view.width) + ",\"height\":" + height + ",\"scale\":1}}"),
          "data");
      WriteFixture(folder + "/whole-" + view.screenshot, DecodeBase64(whole));
    }
    EXPECT_EQ(Complaints(browser, loaded_from, url), std::vector<std::string>{});
  }

  // The same watch catches a page that tries to fetch something: the page's
  // own policy refuses it and says so on the console.
  ScratchDirectory control;
  const std::string page = ReadFileText(folder + "/index.html");
  WriteFixture(control.PathOf("fetching.html"),
               page.substr(0, page.find("</body>")) + "<img src=\"http://127.0.0.1:9/never.png\"></body></html>");
  size_t from = browser.events.size();
  const size_t control_from = from;
  SendCommand(browser, "Page.navigate", "{\"url\":\"file://" + control.PathOf("fetching.html") + "\"}");
  ASSERT_TRUE(WaitForEvent(browser, "Page.loadEventFired", &from));
  if (Complaints(browser, control_from, "").empty()) WaitForEvent(browser, "Log.entryAdded", &from);
  EXPECT_FALSE(Complaints(browser, control_from, "file://" + control.PathOf("fetching.html")).empty());
  StopBrowser(browser);
}

}  // namespace
