// bench-text-formats: the HTML and RTF of fields beside the peers that read
// the same files.
// - HTML: a file of about 1 MB (paragraphs with bold, italic, links, fonts
//   and character references) read into a field's paragraphs and written
//   back out, beside `xmllint --html --noout` and `w3m -dump` reading it.
// - RTF: a file of about 1 MB (the writer's own dialect, with a font and a
//   colour table, formatting changes and Unicode escapes) read into
//   paragraphs, beside `unrtf --text`.
// Each side runs a few rounds and the fastest counts; prints the times and
// the ratios engine/peer. Nothing is asserted about the times. This
// program has its own main; arguments are ignored.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "child_job.h"
#include "fields/formats/text_formats.h"
#include "foundation/foundation.h"
#include "objects/field.h"
#include "objects/objects_startup.h"

namespace {

constexpr int kRounds = 3;
constexpr size_t kTargetBytes = 1 << 20;

std::string MakeHtml() {
  std::string html = "<html><head><meta charset=\"utf-8\"><title>t</title></head><body>\n";
  for (int i = 0; html.size() < kTargetBytes; ++i) {
    html += "<p align=\"left\">Paragraph " + std::to_string(i) + " has <b>bold</b>, <i>italic</i> and ";
    html += "<a href=\"http://example.com/" + std::to_string(i) + "\">a link</a>, ";
    html += "<font face=\"Courier\" size=\"+1\" color=\"#336699\">a font</font> &amp; &eacute;&euro; text.</p>\n";
  }
  html += "</body></html>\n";
  return html;
}

std::string MakeRtf() {
  std::string rtf = "{\\rtf1\\ansi {\\fonttbl{\\f0\\fnil \\fcharset0 Helvetica;}{\\f1\\fnil \\fcharset0 Courier;}}\n";
  rtf += "{\\colortbl;\\red0\\green0\\blue0;\\red51\\green102\\blue153;}\n";
  for (int i = 0; rtf.size() < kTargetBytes; ++i) {
    rtf += i == 0 ? "\\pard " : "\\par \\pard ";
    rtf += "\\f0 \\fs21 \\cf1 Paragraph " + std::to_string(i) + " has \\b bold\\b0 , \\i italic\\i0 and ";
    rtf += "\\f1 \\cf2 a font\\f0 \\cf1  with \\'E9 and \\u8364? text.\n";
  }
  rtf += "\n}";
  return rtf;
}

std::string WriteTemporary(const std::string& text, const char* suffix) {
  std::string path = "/tmp/bench-text-formats-XXXXXX";
  path += suffix;
  std::vector<char> name(path.begin(), path.end());
  name.push_back('\0');
  const int fd = mkstemps(name.data(), static_cast<int>(std::string(suffix).size()));
  if (fd < 0) return std::string();
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return written ? std::string(name.data()) : std::string();
}

template <typename Job>
double Fastest(Job job) {
  double best = 1e30;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    job();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (seconds < best) best = seconds;
  }
  return best;
}

double FastestChild(const std::vector<std::string>& arguments, bool* r_ok) {
  double best = 1e30;
  *r_ok = true;
  for (int round = 0; round < kRounds; ++round) {
    const ChildOutcome outcome = RunChildJob(arguments, true);
    if (!outcome.ok) *r_ok = false;
    if (outcome.seconds < best) best = outcome.seconds;
  }
  return best;
}

}  // namespace

int main() {
  if (!ZnInitialize()) {
    std::fprintf(stderr, "bench-text-formats: the foundation did not start\n");
    return 1;
  }
  ZnObjectsInitialize();
  const std::string html = MakeHtml();
  const std::string rtf = MakeRtf();
  const std::string html_path = WriteTemporary(html, ".html");
  const std::string rtf_path = WriteTemporary(rtf, ".rtf");
  if (html_path.empty() || rtf_path.empty()) {
    std::fprintf(stderr, "bench-text-formats: cannot write the temporary files\n");
    return 1;
  }

  ZnField field;
  size_t paragraphs = 0;
  size_t written = 0;
  const double html_engine = Fastest([&] {
    ZnParagraph* ring =
        ZnHtmlImportBytes(&field, reinterpret_cast<const uint8_t*>(html.data()), html.size(), true, false);
    ZnDataRef data = nullptr;
    if (ZnHtmlExport(&field, ring, 0, kZnTextNone, false, &data)) {
      written = ZnDataGetLength(data);
      ZnValueRelease(data);
    }
    paragraphs = 0;
    ZnParagraphRingEach(ring, [&](ZnParagraph*) { paragraphs += 1; });
    ZnParagraphRingDelete(ring);
  });
  bool xmllint_ok = false;
  const double xmllint = FastestChild({"xmllint", "--html", "--noout", html_path}, &xmllint_ok);
  bool w3m_ok = false;
  const double w3m = FastestChild({"w3m", "-dump", "-T", "text/html", html_path}, &w3m_ok);

  size_t rtf_paragraphs = 0;
  const double rtf_engine = Fastest([&] {
    bool complete = false;
    ZnParagraph* ring =
        ZnFieldImportRtfBytes(&field, reinterpret_cast<const uint8_t*>(rtf.data()), rtf.size(), &complete);
    rtf_paragraphs = 0;
    ZnParagraphRingEach(ring, [&](ZnParagraph*) { rtf_paragraphs += 1; });
    ZnParagraphRingDelete(ring);
  });
  bool unrtf_ok = false;
  const double unrtf = FastestChild({"unrtf", "--text", rtf_path}, &unrtf_ok);

  std::printf("HTML %zu bytes: engine read and write %.3f s (%zu paragraphs, %zu bytes written)\n", html.size(),
              html_engine, paragraphs, written);
  std::printf("  xmllint --html --noout %.3f s%s, ratio engine/xmllint %.2f\n", xmllint, xmllint_ok ? "" : " (failed)",
              html_engine / xmllint);
  std::printf("  w3m -dump %.3f s%s, ratio engine/w3m %.2f\n", w3m, w3m_ok ? "" : " (failed)", html_engine / w3m);
  std::printf("RTF %zu bytes: engine read %.3f s (%zu paragraphs)\n", rtf.size(), rtf_engine, rtf_paragraphs);
  std::printf("  unrtf --text %.3f s%s, ratio engine/unrtf %.2f\n", unrtf, unrtf_ok ? "" : " (failed)",
              rtf_engine / unrtf);
  unlink(html_path.c_str());
  unlink(rtf_path.c_str());
  ZnFinalize();
  return 0;
}
