// The text form of a stack description, one item a line:
//
//   version 2                     size 400 300 (width, height)
//   script "on openStack\rbeep\rend openStack"
//   font id=3 name="Geneva"       style number=1 font=3 style=0x100 size=14
//   nolist | entrysize 8 | pagefill (no zero id ends the page) | order 3002 3001
//   background id=2000 bitmap=1200 flags=0x08 name="Bg" script="..."
//   card id=3000 background=2000 bitmap=1201 flags=0x40 marked name="First" script="..." cut=4
//   button id=1 rect=10,20,30,120 flags=0x80 style=3 icon=2002 align=1 font=3 size=12
//          textstyle=0x100 title=40 name="OK" script="..."
//   field id=2 rect=... lineheight=16 ...      part type=7 id=9 ... (a part of any type)
//   text part=-1 value="Hello\rWorld" runs=0:1,5:2
//   bitmap id=1200 image=0,0,3,32 mask=0,0,3,32 imagedata=A382 maskdata=A381
//   icon id=2002 name="Star" bits=<hex> | fill=FF
//   cursor id=128 name="Hand" bits=<hex> mask=<hex> hot=4,5
//   sound id=9000 name="Beep" format=1 rate=22254 note=60 samples=<hex> | count=100
//   resource type="PICT" id=128 name="Pic" data=<hex>
//   block type="XYZW" data=<hex>
//
// Items of cards and backgrounds (parts, text) go to the last one named.
// Quoted texts know \r, \n, \", \\ and \xNN; numbers may be hexadecimal.
#include <cstdlib>
#include <map>
#include <sstream>

#include "hc_stack_writer.h"

namespace {

// One description line after Split. A key given twice keeps its last value, and a quoted text
// without a key counts as a bare word.
struct Line {
  std::string keyword;
  std::vector<std::string> words;             // bare words after the keyword
  std::map<std::string, std::string> values;  // key=value pairs
};

// Expects at on the opening quote and leaves it just past the closing one. Decoded bytes are
// appended to r_value. False means the line ended before the closing quote.
bool ReadQuoted(const std::string& text, size_t& at, std::string& r_value) {
  ++at;  // the opening quote
  while (at < text.size() && text[at] != '"') {
    char c = text[at++];
    // A backslash that is the last character of the line has nothing to escape, so it is kept as
    // it is. The closing quote is then missing and the call fails.
    if (c != '\\' || at >= text.size()) {
      r_value += c;
      continue;
    }
    char e = text[at++];
    if (e == 'r') r_value += '\r';
    else if (e == 'n') r_value += '\n';
    else if (e == 'x' && at + 2 <= text.size()) {
      // Exactly two characters are taken, so a hex digit that follows stays text: \x41B gives A
      // and then B.
      r_value += char(std::strtoul(text.substr(at, 2).c_str(), nullptr, 16));
      at += 2;
    } else r_value += e;
  }
  if (at >= text.size()) return false;
  ++at;
  return true;
}

// Cuts a line at blanks and tabs, except inside quotes. For example, card id=3000 marked
// name="First" gives the keyword card, the values id and name, and the word marked. A blank line
// succeeds with an empty keyword, and only an unclosed quote fails.
bool Split(const std::string& text, Line& r_line) {
  size_t at = 0;
  bool first = true;
  while (true) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    if (at >= text.size()) return true;
    std::string key, value;
    bool has_value = false;
    if (text[at] == '"') {
      if (!ReadQuoted(text, at, value)) return false;
      has_value = true;
    } else {
      while (at < text.size() && text[at] != ' ' && text[at] != '\t' && text[at] != '=') key += text[at++];
      if (at < text.size() && text[at] == '=') {
        ++at;
        has_value = true;
        if (at < text.size() && text[at] == '"') {
          if (!ReadQuoted(text, at, value)) return false;
        } else {
          while (at < text.size() && text[at] != ' ' && text[at] != '\t') value += text[at++];
        }
      }
    }
    if (first) {
      r_line.keyword = key;
      first = false;
    } else if (!key.empty() && has_value) {
      // A key with nothing after the equals sign is stored with an empty value, so count() still
      // finds it and Number yields 0 instead of its fallback.
      r_line.values[key] = value;
    } else {
      // This is how script "..." delivers its text: it has no key, so it becomes words[0].
      r_line.words.push_back(key.empty() ? value : key);
    }
  }
}

// The fallback applies only when the key is absent; a value that is no number reads as 0. Base 0
// accepts 0x100 as 256, but also takes a leading zero as octal, so 010 is 8.
uint32_t Number(const Line& line, const char* key, uint32_t fallback = 0) {
  auto it = line.values.find(key);
  return it == line.values.end() ? fallback : uint32_t(std::strtol(it->second.c_str(), nullptr, 0));
}

std::string Text(const Line& line, const char* key) {
  auto it = line.values.find(key);
  return it == line.values.end() ? std::string() : it->second;
}

// Reads two digits a byte, so A382 becomes A3 and 82. An odd digit at the end is dropped.
std::vector<uint8_t> Hex(const std::string& text) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < text.size(); i += 2) bytes.push_back(uint8_t(std::strtoul(text.substr(i, 2).c_str(), nullptr, 16)));
  return bytes;
}

std::vector<uint32_t> Numbers(const std::string& text) {
  std::vector<uint32_t> numbers;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) numbers.push_back(uint32_t(std::strtol(item.c_str(), nullptr, 0)));
  return numbers;
}

// Takes exactly four numbers in the order top, left, bottom, right, and leaves r_rect untouched
// otherwise. Numbers beyond 16 bits lose their upper part.
bool Rect(const std::string& text, uint16_t (&r_rect)[4]) {
  std::vector<uint32_t> n = Numbers(text);
  if (n.size() != 4) return false;
  for (int i = 0; i < 4; ++i) r_rect[i] = uint16_t(n[size_t(i)]);
  return true;
}

// The type argument is only the default of the keyword; a type= on the line wins. A missing rect
// leaves the part at zeros, while one without exactly four numbers is the only way to fail.
bool ReadPart(const Line& line, uint8_t type, HcPartPlan& r_part) {
  r_part.type = uint8_t(Number(line, "type", type));
  r_part.id = uint16_t(Number(line, "id"));
  uint16_t rect[4] = {0, 0, 0, 0};
  if (line.values.count("rect") != 0 && !Rect(Text(line, "rect"), rect)) return false;
  r_part.top = rect[0];
  r_part.left = rect[1];
  r_part.bottom = rect[2];
  r_part.right = rect[3];
  r_part.flags = uint16_t(Number(line, "flags"));
  r_part.style = uint8_t(Number(line, "style"));
  r_part.icon = uint16_t(Number(line, "icon"));
  r_part.alignment = uint8_t(Number(line, "align"));
  r_part.font = uint16_t(Number(line, "font"));
  r_part.size = uint16_t(Number(line, "size", 12));
  r_part.text_style = uint16_t(Number(line, "textstyle"));
  r_part.title_width = uint16_t(Number(line, "title"));
  r_part.line_height = uint16_t(Number(line, "lineheight", 16));
  r_part.name = Text(line, "name");
  r_part.script = Text(line, "script");
  return true;
}

}  // namespace

// Handles each line on its own: Split takes it apart, then the keyword picks the branch that fills
// r_plan. The plan is added to and not reset, so settings a description leaves out keep the values
// they had, and after a failure the lines before the bad one remain in it.
bool ParseHcStackDescription(const std::string& text, HcStackPlan& r_plan, std::string& r_error) {
  std::stringstream in(text);
  std::string raw;
  // Points into r_plan.cards or r_plan.backgrounds. Adding a record can move the others in its
  // vector, so the branch that adds one must set this pointer again at once.
  HcRecordPlan* current = nullptr;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    Line line;
    if (!Split(raw, line)) {
      r_error = "line " + std::to_string(number) + ": unterminated text";
      return false;
    }
    const std::string& k = line.keyword;
    // Returns false itself, so a branch can set the message and leave in one statement.
    auto fail = [&](const std::string& why) {
      r_error = "line " + std::to_string(number) + ": " + why;
      return false;
    };
    // Comment lines have been through Split by now, so a quote that opens an item in one must be
    // closed too.
    if (k.empty() || k[0] == '#') continue;
    if (k == "version") {
      if (line.words.empty()) return fail("version needs a number");
      r_plan.version = uint8_t(std::strtol(line.words[0].c_str(), nullptr, 0));
    } else if (k == "size") {
      if (line.words.size() != 2) return fail("size needs width and height");
      r_plan.width = uint16_t(std::strtol(line.words[0].c_str(), nullptr, 0));
      r_plan.height = uint16_t(std::strtol(line.words[1].c_str(), nullptr, 0));
    } else if (k == "script") {
      if (line.words.empty()) return fail("script needs a text");
      // Only the first word is used, so a script with blanks in it has to be quoted.
      r_plan.script = line.words[0];
    } else if (k == "font") {
      r_plan.fonts.emplace_back(uint16_t(Number(line, "id")), Text(line, "name"));
    } else if (k == "style") {
      r_plan.styles.push_back({uint16_t(Number(line, "number")), uint16_t(Number(line, "font")),
                               uint16_t(Number(line, "style")), uint16_t(Number(line, "size", 12))});
    } else if (k == "nolist") {
      r_plan.list = false;
    } else if (k == "entrysize") {
      if (line.words.empty()) return fail("entrysize needs a number");
      r_plan.page_entry_size = uint16_t(std::strtol(line.words[0].c_str(), nullptr, 0));
    } else if (k == "pagefill") {
      r_plan.page_zero_end = false;
    } else if (k == "order") {
      // Several order lines add up. Ids are not compared with the cards, so the page can name a
      // card that does not exist.
      for (const std::string& word : line.words) r_plan.order.push_back(uint32_t(std::strtoul(word.c_str(), nullptr, 0)));
    } else if (k == "background" || k == "card") {
      // Both kinds share one record type and the same keys; WriteRecord later uses the background
      // id for cards only.
      std::vector<HcRecordPlan>& list = k == "card" ? r_plan.cards : r_plan.backgrounds;
      list.emplace_back();
      current = &list.back();
      current->id = Number(line, "id");
      current->bitmap_id = Number(line, "bitmap");
      current->background_id = Number(line, "background");
      current->flags = uint8_t(Number(line, "flags"));
      current->name = Text(line, "name");
      current->script = Text(line, "script");
      current->cut = Number(line, "cut");
      for (const std::string& word : line.words) current->marked = current->marked || word == "marked";
    } else if (k == "button" || k == "field" || k == "part") {
      if (current == nullptr) return fail("a part needs a card or background");
      HcPartPlan part;
      // A plain part starts as type 1, like a button, until its type= says otherwise.
      if (!ReadPart(line, k == "field" ? 2 : 1, part)) return fail("rect needs four numbers");
      current->parts.push_back(part);
    } else if (k == "text") {
      if (current == nullptr) return fail("text needs a card or background");
      HcContentsPlan contents;
      // Number returns part=-1 as 0xFFFFFFFF, and the narrowing to 16 bits brings back -1.
      contents.part_id = int16_t(Number(line, "part"));
      contents.text = Text(line, "value");
      std::stringstream runs(Text(line, "runs"));
      std::string run;
      // Each item is split at its colon: 0:1,5:2 gives the pairs {0, 1} and {5, 2}. Without runs=
      // the loop does not start and the text stays unstyled.
      while (std::getline(runs, run, ',')) {
        size_t colon = run.find(':');
        if (colon == std::string::npos) return fail("a run is offset:style");
        contents.runs.emplace_back(uint16_t(std::strtoul(run.substr(0, colon).c_str(), nullptr, 0)),
                                   uint16_t(std::strtoul(run.substr(colon + 1).c_str(), nullptr, 0)));
      }
      current->contents.push_back(contents);
    } else if (k == "bitmap") {
      HcBitmapPlan bitmap;
      bitmap.id = Number(line, "id");
      if (line.values.count("image") != 0 && !Rect(Text(line, "image"), bitmap.image_rect))
        return fail("image needs four numbers");
      if (line.values.count("mask") != 0 && !Rect(Text(line, "mask"), bitmap.mask_rect))
        return fail("mask needs four numbers");
      bitmap.image = Hex(Text(line, "imagedata"));
      bitmap.mask = Hex(Text(line, "maskdata"));
      r_plan.bitmaps.push_back(bitmap);
    } else if (k == "icon") {
      HcResourcePlan icon{"ICON", uint16_t(Number(line, "id")), Text(line, "name"), Hex(Text(line, "bits"))};
      if (line.values.count("fill") != 0) icon.data.assign(128, uint8_t(Number(line, "fill")));
      // An icon is 32 by 32 pixels of one bit, hence 128 bytes. Shorter data is filled up with
      // zeros and longer data is cut.
      icon.data.resize(128, 0);
      r_plan.resources.push_back(icon);
    } else if (k == "cursor") {
      std::vector<uint32_t> hot = Numbers(Text(line, "hot"));
      // Makes sure both coordinates exist for the call below: no hot= gives 0,0 and hot=4 gives
      // 4,0. The vertical one comes first.
      hot.resize(2, 0);
      r_plan.resources.push_back({"CURS", uint16_t(Number(line, "id")), Text(line, "name"),
                                  HcCursorResource(Hex(Text(line, "bits")), Hex(Text(line, "mask")),
                                                   uint16_t(hot[0]), uint16_t(hot[1]))});
    } else if (k == "sound") {
      std::vector<uint8_t> samples = Hex(Text(line, "samples"));
      if (line.values.count("count") != 0) {
        // A count replaces any samples given with a ramp that climbs from 128 to 188 in steps of 4
        // and repeats every 16 samples, so long sounds need no long hex text.
        samples.resize(Number(line, "count"));
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint8_t(128 + (i % 16) * 4);
      }
      r_plan.resources.push_back({"snd ", uint16_t(Number(line, "id")), Text(line, "name"),
                                  HcSoundResource(int(Number(line, "format", 1)), uint16_t(Number(line, "rate", 22254)),
                                                  uint8_t(Number(line, "note", 60)), samples)});
    } else if (k == "resource") {
      r_plan.resources.push_back({Text(line, "type"), uint16_t(Number(line, "id")), Text(line, "name"),
                                  Hex(Text(line, "data"))});
    } else if (k == "block") {
      r_plan.extra_blocks.emplace_back(Text(line, "type"), Hex(Text(line, "data")));
    } else {
      // A misspelt keyword stops the parse, but an unknown key on a known line is silently
      // ignored.
      return fail("unknown item \"" + k + "\"");
    }
  }
  return true;
}
