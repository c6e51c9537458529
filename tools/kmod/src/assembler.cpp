// The module assembler: reads the text statement by statement, reserves
// every definition in order, then defines each through the module builder.
#include "kmod/assembler.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "foundation/foundation.h"
#include "vm/bytecode.h"
#include "vm/module.h"

namespace {

// Definition kinds as the builder numbers them.
enum : uint32_t {
  // Marks an import while it sits among the definitions. The builder is not given this number:
  // Reserve passes the kind named on the import line instead.
  kKindExternal = 1,
  kKindType = 2,
  kKindConstant = 3,
  kKindVariable = 4,
  kKindHandler = 5,
  kKindForeignHandler = 6,
  kKindProperty = 7,
  kKindEvent = 8,
  kKindSyntax = 9,
  // No Definition carries this kind, since groups are kept as lines. It is recorded in kinds_ for
  // a group's name and used for importing one.
  kKindGroup = 10,
};

// A quoted text has lost its quotes and escapes by now, so the kind is what tells it from a word.
// Type relies on this to tell foreign "f" from foreign handler(...).
struct Token {
  enum Kind { kWord, kString, kPunct } kind;
  std::string text;
};

// The number counts from 1 and includes blank lines, so messages match the source text.
struct Line {
  int number;
  std::vector<Token> tokens;
};

// The characters '.', '%', '-' and '+' belong to words so that "-1.5e+3", "%2" and a dotted module
// name each come out as one token.
bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
         c == '%' || c == '-' || c == '+';
}

// Appends the tokens of one line to r_line. A line that is blank or just a comment succeeds with
// no tokens, and Read then drops it.
bool Tokenize(const std::string& text, int number, Line* r_line, std::string* r_error) {
  r_line->number = number;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    // A carriage return counts as a blank, so text with CRLF line ends reads the same.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // Tested before words, because '-' is a word character and "-- note" would otherwise start a
    // word. Dashes inside quotes are not seen here, since the quoted text is consumed as a whole
    // below.
    if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') break;
    if (c == '"') {
      std::string value;
      ++i;
      bool closed = false;
      while (i < text.size()) {
        char d = text[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\' && i < text.size()) {
          // The character after a backslash is consumed together with it, so an escaped quote does
          // not close the text. Apart from n and t, the character stands for itself.
          char e = text[i++];
          value += e == 'n' ? '\n' : e == 't' ? '\t' : e;
          continue;
        }
        value += d;
      }
      if (!closed) {
        *r_error = "line " + std::to_string(number) + ": unterminated text";
        return false;
      }
      r_line->tokens.push_back({Token::kString, value});
      continue;
    }
    if (c == '(' || c == ')' || c == ',' || c == ':') {
      r_line->tokens.push_back({Token::kPunct, std::string(1, c)});
      ++i;
      continue;
    }
    if (IsWordChar(c)) {
      size_t start = i;
      while (i < text.size() && IsWordChar(text[i])) ++i;
      r_line->tokens.push_back({Token::kWord, text.substr(start, i - start)});
      continue;
    }
    *r_error = "line " + std::to_string(number) + ": unexpected character '" + std::string(1, c) + "'";
    return false;
  }
  return true;
}

// The type is held as a token position rather than an index, because Signature makes the parameter
// types after it has read the whole parameter list and the return type.
struct Parameter {
  uint32_t mode = kZnHandlerTypeParameterModeIn;
  std::string name;
  size_t type_at = 0;
};

// A statement that will get an index in the module. The line and body pointers refer into
// Assembler::lines_, and index is invalid until Reserve sets it. The body is filled for handlers
// that are not foreign.
struct Definition {
  uint32_t kind = 0;
  std::string name;
  bool exported = true;
  const Line* line = nullptr;
  std::vector<const Line*> body;
  uint32_t index = kZnScriptBuilderInvalidIndex;
  bool unsafe = false;
};

// Works in three passes that must run in order: Read splits the text into statements, Reserve
// creates the builder and gives the names their indexes, and DefineAll fills in the definitions.
// As the names are known before any definition is made, a handler may refer to one that stands
// later in the text or to itself. Run then has the builder write the module. An object serves one
// text, because none of the passes clears what an earlier run collected.
class Assembler {
 public:
  Assembler(const std::string& source_name) : source_name_(source_name) {}
  ~Assembler() {
    // Reached with a builder when a pass failed after Reserve created it; finishing without a
    // stream disposes of it. The names are released afterwards, since the builder was given
    // references to them.
    if (builder_ != nullptr) ZnScriptModuleBuilderFinish(builder_, nullptr);
    ReleaseNames();
  }
  bool Run(const std::string& text, std::string* r_module, std::string* r_error);

 private:
  // Returns false so that a caller can write "return Fail(...)". A later call replaces the message
  // of an earlier one, as ListLiteral does with a bad item. A null line is for faults that belong
  // to no statement.
  bool Fail(const Line* line, const std::string& message) {
    error_ = (line != nullptr ? "line " + std::to_string(line->number) + ": " : std::string()) + message;
    return false;
  }
  bool Read(const std::string& text);
  bool Reserve();
  bool DefineAll();
  bool DefineOne(Definition& definition);
  bool Type(const Line* line, size_t* x_at, uint32_t* r_type);
  bool Signature(const Line* line, size_t* x_at, bool foreign, std::vector<Parameter>* r_parameters,
                 uint32_t* r_type);
  bool Handler(Definition& definition);
  bool Literal(const Line* line, const Token& token, uint32_t* r_constant);
  // A literal's value (retained), without adding it to the module.
  bool LiteralValue(const Line* line, const Token& token, ZnValueRef* r_value);
  // "list (LITERAL, ...)": a list constant.
  bool ListLiteral(const Line* line, size_t* x_at, uint32_t* r_constant);
  bool DefinitionIndex(const Line* line, const std::string& name, uint32_t* r_index);
  // The reference returned belongs to the assembler: callers must not release it.
  ZnNameRef Name(const std::string& text);
  ZnStringRef String(const std::string& text);
  void ReleaseNames() {
    for (auto& entry : names_) ZnValueRelease(entry.second);
    for (ZnValueRef value : strings_) ZnValueRelease(value);
    names_.clear();
    strings_.clear();
  }
  // Moves the position past the token only when it matches, so on failure it still points at the
  // unexpected token.
  bool Expect(const Line* line, size_t* x_at, const char* text) {
    if (*x_at < line->tokens.size() && line->tokens[*x_at].text == text) {
      ++*x_at;
      return true;
    }
    return Fail(line, std::string("expected \"") + text + "\"");
  }
  // Refuses quoted text, so a name cannot be given in quotes where this is used.
  bool Word(const Line* line, size_t* x_at, std::string* r_word) {
    if (*x_at >= line->tokens.size() || line->tokens[*x_at].kind != Token::kWord)
      return Fail(line, "expected a name");
    *r_word = line->tokens[(*x_at)++].text;
    return true;
  }
  bool Text(const Line* line, size_t* x_at, std::string* r_text) {
    if (*x_at >= line->tokens.size() || line->tokens[*x_at].kind != Token::kString)
      return Fail(line, "expected a quoted text");
    *r_text = line->tokens[(*x_at)++].text;
    return true;
  }

  std::string source_name_;
  std::string error_;
  // Definitions, exports and groups point at these elements, so the vector must not grow or move
  // once Read has started its second loop.
  std::vector<Line> lines_;
  std::string module_name_;
  uint32_t module_kind_ = kZnScriptModuleKindNone;
  // A module's position here is used as its dependency number when Reserve adds imports, so the
  // order must stay that of the use lines.
  std::vector<std::string> uses_;
  std::vector<const Line*> imports_;
  std::vector<std::unique_ptr<Definition>> definitions_;
  std::vector<const Line*> exports_;
  std::vector<const Line*> groups_;
  // Name to index in the module. It is empty until Reserve fills it, so lookups made during Read
  // would fail.
  std::map<std::string, uint32_t> by_name_;
  // Name to kind. An import is recorded under the kind it was imported as, which lets Type accept
  // an imported type just like one defined here.
  std::map<std::string, uint32_t> kinds_;
  std::map<std::string, ZnNameRef> names_;
  // Owns the strings made by String until the assembler is destroyed.
  std::vector<ZnValueRef> strings_;
  std::string source_file_;
  // Null before Reserve and again once Run has handed the builder over to be finished.
  ZnScriptModuleBuilderRef builder_ = nullptr;
};

// Makes a name once per spelling and returns the same reference on later calls. The temporary
// string is handed over to the name creation, so it is not released here. Gives null on failure.
ZnNameRef Assembler::Name(const std::string& text) {
  auto found = names_.find(text);
  if (found != names_.end()) return found->second;
  ZnStringRef string = nullptr;
  ZnNameRef name = nullptr;
  if (!ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()),
                               kZnStringEncodingUTF8, false, &string) ||
      !ZnNameCreateAndRelease(string, &name))
    return nullptr;
  names_[text] = name;
  return name;
}

// Unlike Name, this makes a new string on every call. strings_ keeps the reference, so a caller
// that wants one of its own must retain it, as LiteralValue does.
ZnStringRef Assembler::String(const std::string& text) {
  ZnStringRef string = nullptr;
  if (!ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()),
                               kZnStringEncodingUTF8, false, &string))
    return nullptr;
  strings_.push_back(string);
  return string;
}

// Tokenizes the whole text first and sorts the statements afterwards, because the second loop
// stores pointers to elements of lines_ that would go stale if the vector were still growing.
bool Assembler::Read(const std::string& text) {
  size_t start = 0;
  int number = 0;
  // The test is <= so that empty text and the piece after a final newline still count as a line;
  // the last step sets start past the size and ends the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    Line line;
    if (!Tokenize(text.substr(start, end - start), ++number, &line, &error_)) return false;
    if (!line.tokens.empty()) lines_.push_back(std::move(line));
    start = end + 1;
  }
  // Points at a Definition held by a unique_ptr, so it stays valid when the pointer moves into
  // definitions_ and when that vector grows.
  Definition* open_handler = nullptr;
  for (const Line& line : lines_) {
    const std::vector<Token>& t = line.tokens;
    const std::string& first = t[0].text;
    if (open_handler != nullptr) {
      // Until "end handler" each line goes into the body unread, even one that starts with a word
      // such as "type". Handler checks the lines later.
      if (first == "end" && t.size() >= 2 && t[1].text == "handler") {
        open_handler = nullptr;
      } else {
        open_handler->body.push_back(&line);
      }
      continue;
    }
    size_t at = 0;
    if (first == "module") {
      if (t.size() < 2) return Fail(&line, "a module needs a name");
      module_name_ = t[1].text;
      // Without a kind word the module keeps the default, the same as "plain".
      if (t.size() >= 3) {
        const std::string& kind = t[2].text;
        if (kind == "plain") module_kind_ = kZnScriptModuleKindNone;
        else if (kind == "application") module_kind_ = kZnScriptModuleKindApplication;
        else if (kind == "library") module_kind_ = kZnScriptModuleKindLibrary;
        else if (kind == "widget") module_kind_ = kZnScriptModuleKindWidget;
        else return Fail(&line, "unknown module kind " + kind);
      }
      continue;
    }
    if (first == "use") {
      if (t.size() != 2) return Fail(&line, "use names one module");
      uses_.push_back(t[1].text);
      continue;
    }
    if (first == "source") {
      if (t.size() != 2 || t[1].kind != Token::kString) return Fail(&line, "source takes a quoted file name");
      source_file_ = t[1].text;
      continue;
    }
    if (first == "import") {
      imports_.push_back(&line);
      // An import joins the same list as the definitions, so it takes its place in the text order
      // when Reserve runs. It is not exported unless an export line names it.
      auto definition = std::make_unique<Definition>();
      definition->kind = kKindExternal;
      definition->line = &line;
      definition->exported = false;
      if (t.size() != 5 || t[3].text != "from") return Fail(&line, "import reads: import KIND NAME from MODULE");
      definition->name = t[2].text;
      definitions_.push_back(std::move(definition));
      continue;
    }
    if (first == "export") {
      // Set aside until the definitions are made, so an export line may stand before the
      // definition it names.
      exports_.push_back(&line);
      continue;
    }
    if (first == "group") {
      groups_.push_back(&line);
      continue;
    }
    auto definition = std::make_unique<Definition>();
    definition->line = &line;
    // The prefixes are read in one fixed order: private, unsafe, then foreign. "unsafe private
    // handler" fails, because "private" is then read where the kind of definition belongs.
    if (t[at].text == "private") {
      definition->exported = false;
      ++at;
    }
    if (at < t.size() && t[at].text == "unsafe") {
      definition->unsafe = true;
      ++at;
    }
    if (at >= t.size()) return Fail(&line, "a definition is missing");
    const std::string& word = t[at].text;
    bool foreign = word == "foreign";
    if (foreign) ++at;
    if (at >= t.size()) return Fail(&line, "a definition is missing");
    const std::string& what = t[at].text;
    if (what == "type") definition->kind = kKindType;
    else if (what == "constant") definition->kind = kKindConstant;
    else if (what == "variable") definition->kind = kKindVariable;
    else if (what == "handler") definition->kind = foreign ? kKindForeignHandler : kKindHandler;
    else if (what == "property") definition->kind = kKindProperty;
    else if (what == "event") definition->kind = kKindEvent;
    else if (what == "syntax") definition->kind = kKindSyntax;
    else return Fail(&line, "unknown statement " + what);
    if (foreign && definition->kind != kKindType && definition->kind != kKindForeignHandler)
      return Fail(&line, "only types and handlers are foreign");
    ++at;
    if (at >= t.size() || t[at].kind != Token::kWord) return Fail(&line, "a definition needs a name");
    definition->name = t[at].text;
    // Just a handler with a body opens one; a foreign handler is complete on its own line and
    // needs no "end handler".
    if (definition->kind == kKindHandler) open_handler = definition.get();
    definitions_.push_back(std::move(definition));
  }
  // If the text ends inside a handler, the message names the line where the handler began.
  if (open_handler != nullptr) return Fail(open_handler->line, "handler without end handler");
  if (module_name_.empty()) return Fail(nullptr, "no module line");
  return true;
}

bool Assembler::DefinitionIndex(const Line* line, const std::string& name, uint32_t* r_index) {
  auto found = by_name_.find(name);
  if (found == by_name_.end()) return Fail(line, "no definition " + name);
  *r_index = found->second;
  return true;
}

// Creates the builder, adds the dependencies and gives the definitions their indexes in text
// order. The results of the single builder calls are not looked at; the builder remembers a
// failure, and the last line asks for it.
bool Assembler::Reserve() {
  ZnNameRef module = Name(module_name_);
  if (module == nullptr || !ZnScriptModuleBuilderCreate(module_kind_, module, &builder_))
    return Fail(nullptr, "cannot make the builder");
  for (const std::string& use : uses_) {
    uint32_t index;
    ZnScriptModuleBuilderAddDependency(builder_, Name(use), &index);
  }
  static const std::map<std::string, uint32_t> kImportKinds = {
      {"type", kKindType},         {"constant", kKindConstant}, {"variable", kKindVariable},
      {"handler", kKindHandler},   {"property", kKindProperty}, {"event", kKindEvent},
      {"syntax", kKindSyntax},     {"group", kKindGroup},
  };
  for (auto& definition : definitions_) {
    // Imports share the name table, so a definition may not reuse the name of an import either.
    if (by_name_.count(definition->name) != 0)
      return Fail(definition->line, "the name " + definition->name + " is defined twice");
    if (definition->kind == kKindExternal) {
      const std::vector<Token>& t = definition->line->tokens;
      auto kind = kImportKinds.find(t[1].text);
      if (kind == kImportKinds.end()) return Fail(definition->line, "unknown import kind " + t[1].text);
      // UINT32_MAX stands for not found. With "use a" and "use b", an import from b gets
      // dependency 1.
      uint32_t dependency = UINT32_MAX;
      for (uint32_t i = 0; i < uses_.size(); ++i)
        if (uses_[i] == t[4].text) dependency = i;
      if (dependency == UINT32_MAX) return Fail(definition->line, "import from a module that is not used: " + t[4].text);
      ZnScriptModuleBuilderAddImport(builder_, dependency, Name(definition->name), kind->second, 0,
                                     &definition->index);
      // The imported kind is stored here, not kKindExternal, because later checks ask what the
      // name stands for.
      kinds_[definition->name] = kind->second;
    } else {
      ZnScriptModuleBuilderReserveDefinition(builder_, definition->kind, &definition->index);
      kinds_[definition->name] = definition->kind;
    }
    by_name_[definition->name] = definition->index;
  }
  // Groups come after: each is made from its members.
  for (const Line* line : groups_) {
    // "group g of a, b" has six tokens; members start at index 3 and commas are skipped. A group
    // may contain a group from an earlier line, as the names are entered one by one, but not one
    // from a later line.
    const std::vector<Token>& t = line->tokens;
    if (t.size() < 4 || t[2].text != "of") return Fail(line, "group reads: group NAME of DEFINITION, ...");
    ZnScriptModuleBuilderBeginDefinitionGroup(builder_);
    for (size_t i = 3; i < t.size(); ++i) {
      if (t[i].text == ",") continue;
      uint32_t member;
      if (!DefinitionIndex(line, t[i].text, &member)) return false;
      ZnScriptModuleBuilderAddToDefinitionGroup(builder_, member);
    }
    // A group gets its index when it is ended, unlike the definitions above, which have theirs
    // reserved before they are filled.
    uint32_t index;
    ZnScriptModuleBuilderEndDefinitionGroup(builder_, &index);
    if (by_name_.count(t[1].text) != 0) return Fail(line, "the name " + t[1].text + " is defined twice");
    by_name_[t[1].text] = index;
    kinds_[t[1].text] = kKindGroup;
  }
  return !ZnScriptModuleBuilderHasFailed(builder_) || Fail(nullptr, "the builder refused a definition");
}

// Reads one type starting at x_at, leaves x_at after it, and gives the index of the type in the
// module. It calls itself for "optional" and, through Signature, for handler types, so types nest:
// "optional handler(x as T) returns U" makes the handler type first and then wraps it. The
// keywords are tested before definitions, so a definition named "optional" cannot be reached as a
// type.
bool Assembler::Type(const Line* line, size_t* x_at, uint32_t* r_type) {
  std::string word;
  if (!Word(line, x_at, &word)) return false;
  if (word == "optional") {
    uint32_t base;
    if (!Type(line, x_at, &base)) return false;
    ZnScriptModuleBuilderAddOptionalType(builder_, base, r_type);
    return true;
  }
  if (word == "nothing") {
    uint32_t index;
    // The module must define or import something named undefined before "nothing" can be used;
    // otherwise this fails with "no definition undefined".
    if (!DefinitionIndex(line, "undefined", &index)) return false;
    ZnScriptModuleBuilderAddDefinedType(builder_, index, r_type);
    return true;
  }
  if (word == "foreign") {
    // The token after "foreign" decides: a quoted text is the binding of a foreign type, anything
    // else must be a handler type.
    if (*x_at < line->tokens.size() && line->tokens[*x_at].kind == Token::kString) {
      std::string binding;
      if (!Text(line, x_at, &binding)) return false;
      ZnScriptModuleBuilderAddForeignType(builder_, String(binding), r_type);
      return true;
    }
    if (!Expect(line, x_at, "handler")) return false;
    // A handler type needs the parameters just for its own making, so the list is dropped
    // afterwards.
    std::vector<Parameter> parameters;
    return Signature(line, x_at, true, &parameters, r_type);
  }
  if (word == "handler") {
    std::vector<Parameter> parameters;
    return Signature(line, x_at, false, &parameters, r_type);
  }
  uint32_t index = 0;
  if (!DefinitionIndex(line, word, &index)) return false;
  uint32_t kind = kinds_[word];
  // Rejects a name of another kind, for example a variable used as a type. Imported types pass,
  // since Reserve stored their imported kind.
  if (kind != kKindType) return Fail(line, word + " is not a type");
  ZnScriptModuleBuilderAddDefinedType(builder_, index, r_type);
  return true;
}

// Reads "(PARAMETERS) returns TYPE" and makes a handler type from it, foreign or not. On success
// x_at is after the return type, which is where DefineOne looks for "binds", and r_parameters
// holds the names in order for Handler.
bool Assembler::Signature(const Line* line, size_t* x_at, bool foreign, std::vector<Parameter>* r_parameters,
                          uint32_t* r_type) {
  if (!Expect(line, x_at, "(")) return false;
  std::vector<Parameter> parameters;
  // The parameters are read first and their types made after the return
  // type, as a compiler makes them.
  std::vector<size_t> type_positions;
  while (*x_at < line->tokens.size() && line->tokens[*x_at].text != ")") {
    Parameter parameter;
    std::string word;
    if (!Word(line, x_at, &word)) return false;
    // The mode is optional and defaults to in. As these three words are taken as modes, a
    // parameter cannot have one of them as its name.
    if (word == "in" || word == "out" || word == "inout") {
      parameter.mode = word == "in" ? kZnHandlerTypeParameterModeIn
                       : word == "out" ? kZnHandlerTypeParameterModeOut
                                       : kZnHandlerTypeParameterModeInOut;
      if (!Word(line, x_at, &word)) return false;
    }
    parameter.name = word;
    if (!Expect(line, x_at, "as")) return false;
    parameter.type_at = *x_at;
    // Skip the type's words up to the next separator at this level.
    int depth = 0;
    // In "(f as handler(a as T, b as U) returns V, n as W)" the inner "(" raises depth to 1, so
    // the comma after T is passed over. The inner ")" brings it back to 0, and the comma after V
    // ends the type of f. The stop test comes before the depth changes, so that inner ")" does not
    // end the type itself.
    while (*x_at < line->tokens.size()) {
      const std::string& text = line->tokens[*x_at].text;
      if (depth == 0 && (text == "," || text == ")")) break;
      if (text == "(") ++depth;
      if (text == ")") --depth;
      ++*x_at;
    }
    parameters.push_back(parameter);
    if (*x_at < line->tokens.size() && line->tokens[*x_at].text == ",") ++*x_at;
  }
  if (!Expect(line, x_at, ")") || !Expect(line, x_at, "returns")) return false;
  uint32_t return_type;
  if (!Type(line, x_at, &return_type)) return false;
  std::vector<uint32_t> types;
  for (Parameter& parameter : parameters) {
    // A copy of the position is advanced, because x_at already stands after the return type and
    // must stay there.
    size_t at = parameter.type_at;
    uint32_t type;
    if (!Type(line, &at, &type)) return false;
    types.push_back(type);
  }
  // By now the types used inside are finished. A nested handler type runs its own begin and end
  // calls, which would fall between this pair if types were made while adding parameters.
  if (foreign)
    ZnScriptModuleBuilderBeginForeignHandlerType(builder_, return_type);
  else
    ZnScriptModuleBuilderBeginHandlerType(builder_, return_type);
  for (size_t i = 0; i < parameters.size(); ++i)
    ZnScriptModuleBuilderAddHandlerTypeParameter(builder_, parameters[i].mode, Name(parameters[i].name), types[i]);
  ZnScriptModuleBuilderEndHandlerType(builder_, r_type);
  *r_parameters = std::move(parameters);
  return true;
}

// Adds a literal of one token to the module and gives its index. The reference from LiteralValue
// is released here once the value has been added.
bool Assembler::Literal(const Line* line, const Token& token, uint32_t* r_constant) {
  ZnValueRef value = nullptr;
  if (!LiteralValue(line, token, &value)) return false;
  ZnScriptModuleBuilderAddValue(builder_, value, r_constant);
  ZnValueRelease(value);
  return true;
}

// Builds a mutable list, then adds an immutable copy of it as the constant. Items are single
// literals, so a list inside a list is refused. "list ()" gives an empty list, and the commas
// between items are optional.
bool Assembler::ListLiteral(const Line* line, size_t* x_at, uint32_t* r_constant) {
  const std::vector<Token>& t = line->tokens;
  if (!Expect(line, x_at, "list") || !Expect(line, x_at, "(")) return false;
  ZnProperListRef list = nullptr;
  if (!ZnProperListCreateMutable(&list)) return Fail(line, "cannot make the list");
  bool ok = true;
  while (ok && *x_at < t.size() && t[*x_at].text != ")") {
    ZnValueRef item = nullptr;
    // The item's reference is released on the next line whether or not the push worked, so the
    // loop keeps none of its own.
    ok = LiteralValue(line, t[*x_at], &item) && ZnProperListPushElementOntoBack(list, item);
    ZnValueRelease(item);
    ++*x_at;
    if (*x_at < t.size() && t[*x_at].text == ",") ++*x_at;
  }
  ZnValueRef fixed = nullptr;
  ok = ok && Expect(line, x_at, ")") && ZnValueCopyAndRelease(list, &fixed);
  if (!ok) {
    // A successful copy has already consumed the mutable list, so it is released here just when no
    // copy was made.
    if (fixed == nullptr) ZnValueRelease(list);
    return Fail(line, "not a list constant");
  }
  ZnScriptModuleBuilderAddValue(builder_, fixed, r_constant);
  ZnValueRelease(fixed);
  return true;
}

// Gives the caller a reference it must release, whichever branch made the value. Quoted text is
// always a string, so "true" in quotes is not the boolean.
bool Assembler::LiteralValue(const Line* line, const Token& token, ZnValueRef* r_value) {
  ZnValueRef value = nullptr;
  bool made;
  if (token.kind == Token::kString) {
    made = (value = String(token.text)) != nullptr;
    // String leaves its reference with strings_, so the caller needs a second one; without it the
    // caller's release would take away the one that strings_ releases later.
    if (made) ZnValueRetain(value);
  } else if (token.text == "true") {
    value = ZnValueRetain(kZnTrue);
    made = true;
  } else if (token.text == "false") {
    value = ZnValueRetain(kZnFalse);
    made = true;
  } else if (token.text == "null") {
    value = ZnValueRetain(kZnNull);
    made = true;
  } else {
    char* end = nullptr;
    // A point or an exponent makes a real: "10" is an integer, while "10.0" and "1e3" are reals. A
    // stray word such as "hello" also takes the real path and is refused there, because strtod
    // stops before its end.
    bool real = token.text.find_first_of(".eE") != std::string::npos;
    if (real) {
      double number = std::strtod(token.text.c_str(), &end);
      made = *end == '\0' && ZnNumberCreateWithReal(number, &value);
    } else {
      long long number = std::strtoll(token.text.c_str(), &end, 10);
      // The whole token must be used up and fit 32 bits. 2147483647 is accepted and 2147483648 is
      // refused, though 2147483648.0 works as a real. A number too big for strtoll comes back as
      // its limit and fails the same range test.
      made = *end == '\0' && number >= INT32_MIN && number <= INT32_MAX &&
             ZnNumberCreateWithInteger(static_cast<int32_t>(number), &value);
    }
    if (!made) return Fail(line, "not a constant: " + token.text);
  }
  if (!made) return Fail(line, "cannot make the constant");
  *r_value = value;
  return true;
}

// Goes through the body twice. The first pass declares the locals and labels, so a jump may go to
// a label further down and the register count is final before an instruction uses it. The second
// pass emits the instructions in order.
bool Assembler::Handler(Definition& definition) {
  const Line* line = definition.line;
  size_t at = 0;
  while (line->tokens[at].text != "handler") ++at;
  // Steps over "handler" and the name to the "(". In "private unsafe handler f(" the keyword is at
  // 2, so the signature starts at 4.
  at += 2;
  std::vector<Parameter> parameters;
  uint32_t type;
  if (!Signature(line, &at, false, &parameters, &type)) return false;
  ZnScriptModuleBuilderBeginHandler(builder_, Name(definition.name), type,
                                    definition.unsafe ? 1u : 0u, definition.index);
  std::map<std::string, uint32_t> registers;
  for (const Parameter& parameter : parameters) {
    uint32_t reg;
    ZnScriptModuleBuilderAddParameter(builder_, &reg);
    registers[parameter.name] = reg;
  }
  // Parameters plus, after the first pass, locals. Temporaries are numbered from here, which
  // relies on the builder giving parameters and locals the lowest register numbers.
  uint32_t register_count = static_cast<uint32_t>(parameters.size());
  std::map<std::string, uint32_t> labels;
  for (const Line* body : definition.body) {
    const std::vector<Token>& t = body->tokens;
    if (t[0].text == "local") {
      // The type starts after "local NAME as", at token 3.
      size_t local_at = 3;
      if (t.size() < 4 || t[2].text != "as") return Fail(body, "local reads: local NAME as TYPE");
      uint32_t local_type;
      if (!Type(body, &local_at, &local_type)) return false;
      uint32_t reg;
      ZnScriptModuleBuilderAddLocal(builder_, Name(t[1].text), local_type, &reg);
      registers[t[1].text] = reg;
      register_count += 1;
    } else if (t.size() == 2 && t[1].text == ":") {
      // The label gets its number now and its place in the second pass, when the same line is met
      // again.
      uint32_t label;
      ZnScriptModuleBuilderDeferLabel(builder_, &label);
      labels[t[0].text] = label;
    }
  }
  // The source statement wins; without one, positions refer to the name the text was assembled
  // under.
  ZnNameRef file = Name(source_file_.empty() ? source_name_ : source_file_);
  uint32_t table_count;
  const ZnScriptOperationInfo* table = ZnScriptGetOperationTable(&table_count);
  for (const Line* body : definition.body) {
    const std::vector<Token>& t = body->tokens;
    if (t[0].text == "local") continue;
    if (t.size() == 2 && t[1].text == ":") {
      ZnScriptModuleBuilderResolveLabel(builder_, labels[t[0].text]);
      continue;
    }
    if (t[0].text == "at") {
      if (t.size() != 2) return Fail(body, "at takes a line number");
      // Stays in force for the instructions after it until another "at" line.
      ZnScriptModuleBuilderSetPosition(builder_, file, static_cast<uint32_t>(std::atoi(t[1].text.c_str())));
      continue;
    }
    ZnScriptOpcode opcode;
    if (!ZnScriptLookupOpcode(t[0].text.c_str(), &opcode)) return Fail(body, "unknown operation " + t[0].text);
    // One letter for each operand tells how it is read. A last character of '*', '?' or '%' is not
    // an operand but says that the end of the signature repeats.
    const char* signature = table[opcode].signature;
    size_t length = std::strlen(signature);
    char suffix = signature[length - 1];
    std::vector<uint32_t> operands;
    uint32_t index = 0;
    for (size_t i = 1; i < t.size(); ++i) {
      // Commas between operands are optional. They do not advance index, which counts operands and
      // not tokens.
      if (t[i].text == ",") continue;
      char letter;
      if ((suffix == '*' || suffix == '?') && index >= length - 2) {
        // With '*' or '?' the letter before the suffix serves for the rest. For a signature "dr*"
        // the length is 3, so operand 0 is read as d and operands 1, 2 and onwards as r.
        letter = signature[length - 2];
      } else if (suffix == '%' && index >= length - 3) {
        // With '%' the last two letters alternate. For "rcl%" the length is 4 and the pair starts
        // at 1: operand 0 is r, 1 is c, 2 is l, 3 is c again.
        letter = signature[length - 3 + (index - (length - 3)) % 2];
      } else if (index < length) {
        letter = signature[index];
      } else {
        return Fail(body, "too many operands");
      }
      uint32_t operand = 0;
      switch (letter) {
        case 'r': {
          const std::string& text = t[i].text;
          if (!text.empty() && text[0] == '%') {
            // Temporaries follow the named registers: with two parameters and one local, %0 is
            // register 3 and %2 is register 5.
            operand = register_count + static_cast<uint32_t>(std::atoi(text.c_str() + 1));
          } else {
            auto found = registers.find(text);
            if (found == registers.end()) return Fail(body, "no register " + text);
            operand = found->second;
          }
          break;
        }
        case 'l': {
          // Labels were collected from the whole body, so this fails only for a name that no label
          // line in this handler has.
          auto found = labels.find(t[i].text);
          if (found == labels.end()) return Fail(body, "no label " + t[i].text);
          operand = found->second;
          break;
        }
        case 'c':
          // The literal is added to the module's values and the operand is its index there. It is
          // one token, so a list cannot be written in place and needs a constant definition.
          if (!Literal(body, t[i], &operand)) return false;
          break;
        default:
          // Letters other than r, l and c take a definition by name. The kind of that definition
          // is not compared with the letter here.
          if (!DefinitionIndex(body, t[i].text, &operand)) return false;
          break;
      }
      operands.push_back(operand);
      ++index;
    }
    ZnScriptModuleBuilderEmitInstruction(builder_, opcode, operands.data(), static_cast<uint32_t>(operands.size()));
    // Asked after each instruction so that the message can name the line at fault; the builder
    // itself reports just that something failed.
    if (ZnScriptModuleBuilderHasFailed(builder_)) return Fail(body, "the builder refused the instruction");
  }
  ZnScriptModuleBuilderEndHandler(builder_);
  if (ZnScriptModuleBuilderHasFailed(builder_)) return Fail(line, "the builder refused the handler");
  return true;
}

// Fills in the index that Reserve set aside, reading the statement from the token after the name.
// Failures of the builder calls are not checked here but in DefineAll, right after this returns.
bool Assembler::DefineOne(Definition& definition) {
  const Line* line = definition.line;
  const std::vector<Token>& t = line->tokens;
  ZnNameRef name = Name(definition.name);
  // The position after the definition's name.
  size_t at = 0;
  while (at < t.size() && !(t[at].kind == Token::kWord && t[at].text == definition.name && at > 0)) ++at;
  ++at;
  switch (definition.kind) {
    case kKindExternal:
      // Reserve already added the import completely.
      return true;
    case kKindType: {
      uint32_t type;
      // The word is first on the line, or second after "private".
      bool foreign = t[0].text == "foreign" || (t.size() > 1 && t[1].text == "foreign");
      if (foreign) {
        std::string binding;
        if (!Expect(line, &at, "binds") || !Text(line, &at, &binding)) return false;
        ZnScriptModuleBuilderAddForeignType(builder_, String(binding), &type);
      } else if (!Expect(line, &at, "is") || !Type(line, &at, &type)) {
        return false;
      }
      ZnScriptModuleBuilderDefineType(builder_, name, type, definition.index);
      return true;
    }
    case kKindConstant: {
      uint32_t constant;
      if (!Expect(line, &at, "is") || at >= t.size()) return false;
      if (t[at].text == "list" ? !ListLiteral(line, &at, &constant) : !Literal(line, t[at], &constant)) return false;
      ZnScriptModuleBuilderDefineConstant(builder_, name, constant, definition.index);
      return true;
    }
    case kKindVariable: {
      uint32_t type;
      if (!Expect(line, &at, "as") || !Type(line, &at, &type)) return false;
      ZnScriptModuleBuilderDefineVariable(builder_, name, type, definition.index);
      return true;
    }
    case kKindForeignHandler: {
      std::vector<Parameter> parameters;
      uint32_t type;
      if (!Signature(line, &at, true, &parameters, &type)) return false;
      // Without "binds" the handler's own name serves as the binding.
      std::string binding = definition.name;
      if (at < t.size() && !(Expect(line, &at, "binds") && Text(line, &at, &binding))) return false;
      ZnScriptModuleBuilderDefineForeignHandler(builder_, name, type, String(binding), definition.index);
      return true;
    }
    case kKindHandler:
      return Handler(definition);
    case kKindProperty: {
      // An invalid index stands for a missing half, so a property may have just a getter or just a
      // setter. The pairs may come in either order.
      uint32_t getter = kZnScriptBuilderInvalidIndex;
      uint32_t setter = kZnScriptBuilderInvalidIndex;
      while (at < t.size()) {
        std::string which, target;
        if (!Word(line, &at, &which) || !Word(line, &at, &target)) return false;
        uint32_t index;
        if (!DefinitionIndex(line, target, &index)) return false;
        if (which == "get") getter = index;
        else if (which == "set") setter = index;
        else return Fail(line, "property takes get and set");
      }
      ZnScriptModuleBuilderDefineProperty(builder_, name, getter, setter, definition.index);
      return true;
    }
    case kKindEvent: {
      std::vector<Parameter> parameters;
      uint32_t type;
      if (!Signature(line, &at, false, &parameters, &type)) return false;
      ZnScriptModuleBuilderDefineEvent(builder_, name, type, definition.index);
      return true;
    }
    case kKindSyntax: {
      std::string handler;
      if (!Expect(line, &at, "method") || !Word(line, &at, &handler)) return false;
      uint32_t index;
      if (!DefinitionIndex(line, handler, &index)) return false;
      ZnScriptModuleBuilderBeginSyntax(builder_, name, definition.index);
      ZnScriptModuleBuilderAddSyntaxMethod(builder_, index);
      // What remains on the line are argument numbers; commas between them are optional.
      for (; at < t.size(); ++at) {
        if (t[at].text == ",") continue;
        ZnScriptModuleBuilderAddSyntaxArgument(builder_, static_cast<uint32_t>(std::atoi(t[at].text.c_str())));
      }
      ZnScriptModuleBuilderEndSyntax(builder_);
      return true;
    }
    default:
      return Fail(line, "unknown definition");
  }
}

// Makes the definitions in text order. Forward references work because Reserve has already given
// each name its index.
bool Assembler::DefineAll() {
  for (auto& definition : definitions_) {
    if (!DefineOne(*definition)) return false;
    if (ZnScriptModuleBuilderHasFailed(builder_)) return Fail(definition->line, "the builder refused " + definition->name);
    if (definition->exported) ZnScriptModuleBuilderAddExport(builder_, definition->index);
  }
  // Done last and looked up by name, so these lines can also export an import, a group or a
  // private definition.
  for (const Line* line : exports_) {
    if (line->tokens.size() != 2) return Fail(line, "export names one definition");
    uint32_t index;
    if (!DefinitionIndex(line, line->tokens[1].text, &index)) return false;
    ZnScriptModuleBuilderAddExport(builder_, index);
  }
  return true;
}

// Runs the passes, stopping at the first that fails, and writes the finished module to memory.
// r_module is changed on success only, and r_error on failure only.
bool Assembler::Run(const std::string& text, std::string* r_module, std::string* r_error) {
  bool ok = Read(text) && Reserve() && DefineAll();
  if (ok) {
    ZnStreamRef stream = nullptr;
    void* bytes = nullptr;
    uint32_t length = 0;
    ok = ZnMemoryOutputStreamCreate(&stream);
    ZnScriptModuleBuilderRef builder = builder_;
    // Finishing uses the builder up, so the member is cleared first; otherwise the destructor
    // would finish it a second time.
    builder_ = nullptr;
    ok = ok && ZnScriptModuleBuilderFinish(builder, stream) && ZnMemoryOutputStreamFinish(stream, &bytes, &length);
    // Without a stream the call above never reached the builder, so it is disposed of here. If a
    // stream exists, the builder has already been finished, whatever the outcome.
    if (!ok && stream == nullptr) ZnScriptModuleBuilderFinish(builder, nullptr);
    ZnValueRelease(stream);
    if (ok) r_module->assign(static_cast<const char*>(bytes), length);
    std::free(bytes);
    // Errors found while finishing belong to no single line, so the message is a general one.
    if (!ok) error_ = "the module builder failed (an undefined definition or a refused instruction)";
  }
  ZnErrorRef pending;
  // Clears an error the library may have left pending, since the caller gets the failure as text.
  if (ZnErrorCatch(&pending)) ZnValueRelease(pending);
  if (!ok) *r_error = source_name_ + ": " + error_;
  return ok;
}

}  // namespace

// Uses a new assembler for each text. Its destructor releases the names and strings, and the
// builder too if a pass failed, so nothing carries over between calls.
bool ZnKmodAssemble(const std::string& text, const std::string& source_name, std::string* r_module,
                    std::string* r_error) {
  Assembler assembler(source_name);
  return assembler.Run(text, r_module, r_error);
}
