// The expression parser: operator precedence by insertion into the tree.
// Operands hang on the right of the current node; binary operators climb
// from it by rank; an open parenthesis is a node of rank 1 until its ")"
// gives it the operand rank.
#include "script/expression_parser.h"

#include <new>

#include "foundation/foundation.h"
#include "script/error_list.h"
#include "script/literal.h"
#include "script/operators.h"
#include "script/variable_ref.h"

// Turns the tokens of a cursor into a tree of expression nodes. ZnScriptCursorParseExpression sets
// up an ExpressionParser whose Run loop calls one step method after another, each naming the next,
// until one ends the parse. Nodes for chunks, functions, properties, script calls and variables
// come from the installed services, so these must be set before scripts using such forms are
// parsed. Nested parses share the counters for depth and nodes. After an error the tree built so
// far is still handed out, and whoever receives it must delete it.
bool Znexplicitvariables = false;

namespace {

// All pointers start out null, and each use in the parser tests its pointer first, so a service
// that is not installed makes its form fail or be passed over.
ZnExpressionParserServices s_services = {};

// Nested parser calls and the nodes inserted since the outermost call
// began; both are bounded so that the recursive destruction and evaluation
// of a tree stay within the stack.
uint32_t s_nesting = 0;
// Counts nodes admitted, not nodes alive: deleting one does not lower it. It returns to 0 only
// when an outermost parse begins.
uint32_t s_node_count = 0;

// The one row of the property table that names a keyword entry: the chunk
// word "url" (type 13, id 30), which after "the" is the property.
bool IsPropertyEntry(const ZnKeywordEntry* entry) {
  return entry->type == kZnKeywordTypeChunk && entry->id == 30;
}

// The property word "number" ("the number of ...").
constexpr int16_t kZnPropertyIdNumber = 225;

// Keeps one reference for the length of a scope.
class HeldName {
 public:
  // Takes over a reference the caller has already retained and does not retain again. Copying is
  // disabled because two holders would release the same reference twice. The parser uses it to
  // keep a word's name while the cursor moves on to other tokens.
  explicit HeldName(ZnNameRef name) : name_(name) {}
  HeldName(const HeldName&) = delete;
  HeldName& operator=(const HeldName&) = delete;
  ~HeldName() { ZnValueReleaseInline(name_); }
  ZnNameRef get() const { return name_; }

 private:
  ZnNameRef name_;
};

void RaiseAt(uint16_t number, ZnScriptCursor& cursor) { Znparseerrors->AddAtScriptCursor(number, cursor); }

// Hangs a prefix node on the right of the current node, or makes it the
// root, and makes it current.
void HangPrefix(ZnExpression* node, ZnExpression*& current, ZnExpression*& root) {
  // Unlike ZnExpressionInsertOperand, this always moves current to the new node, so that the next
  // operand lands on the right of the prefix operator.
  if (current != nullptr) {
    current->right = node;
    node->parent = current;
  } else {
    root = node;
  }
  current = node;
}

// Parses one expression as a small state machine. The state lives in the members below, and the
// step methods keep it consistent: a node enters the tree only through Admit, and from then on the
// tree owns it.
class ExpressionParser {
 public:
  ExpressionParser(ZnScriptCursor& cursor, bool factor_only, bool commas_allowed)
      : cursor_(cursor), factor_only_(factor_only), caller_commas_(commas_allowed), commas_(commas_allowed) {}

  ZnParseStatus Run();
  // Holds the top of the tree, even after an error. The class has no destructor that frees it, so
  // ownership passes to the code that ran the parser.
  ZnExpression* root = nullptr;

 private:
  // The two return steps end the loop in Run; the others each name the method to call next.
  enum class Step { kAfterOperand, kExpectOperand, kKeyword, kWord, kNext, kEnd, kReturnNormal, kReturnError };

  Step AfterOperand(uint32_t type);
  Step ExpectOperand(uint32_t type);
  Step Keyword();
  Step Word();
  Step Next();
  Step End();

  // Counts a node about to be inserted; false (error raised, node
  // destroyed) beyond the limit.
  bool Admit(ZnExpression* node);
  Step InsertOperand(ZnExpression* node);
  Step Fail(uint16_t number, ZnExpression* node = nullptr);
  Step TryProperty(bool as_literal);
  Step WordNode(ZnExpression* node);
  // Whether the next token is "(", without taking it.
  bool NextIsOpenParenthesis();

  ZnScriptCursor& cursor_;
  bool factor_only_;
  // The value that commas_ goes back to when the outermost parenthesis closes.
  bool caller_commas_;
  // Whether a comma is an operator at this point. It is true inside any parentheses, whatever the
  // caller asked for.
  bool commas_;
  // The node on whose right the next operand will hang. While the tree is a single operand, it is
  // that operand.
  ZnExpression* current_ = nullptr;
  // True while an operand is due: at the start, and after an operator or "(" that still needs one.
  bool expecting_ = true;
  // Set by "the" and cleared once an operand is inserted; in between it steers words toward
  // properties and function calls.
  bool after_the_ = false;
  // Number of parentheses opened by this parser and not yet closed. A ")" met at 0 belongs to the
  // caller.
  uint16_t depth_ = 0;
  uint32_t type_ = 0;
  const ZnKeywordEntry* entry_ = nullptr;
};

// Deletes the node it is given, so pass one only while it is outside the tree; a node already
// inserted would be deleted a second time with the tree.
ExpressionParser::Step ExpressionParser::Fail(uint16_t number, ZnExpression* node) {
  delete node;
  RaiseAt(number, cursor_);
  return Step::kReturnError;
}

bool ExpressionParser::Admit(ZnExpression* node) {
  if (s_node_count >= kZnExpressionMaximumNodes) {
    delete node;
    RaiseAt(kZnParseErrorBadFactor, cursor_);
    return false;
  }
  ++s_node_count;
  return true;
}

// Expects a node that has already read its own tokens. If the node limit is reached, Admit has
// deleted it and the caller must not touch it again.
ExpressionParser::Step ExpressionParser::InsertOperand(ZnExpression* node) {
  if (!Admit(node)) return Step::kReturnError;
  ZnExpressionInsertOperand(node, current_, root);
  after_the_ = false;
  expecting_ = false;
  return Step::kNext;
}

ZnParseStatus ExpressionParser::Run() {
  ZnParseStatus status = cursor_.NextToken(&type_);
  // An expression needs at least one token, so empty input is an error here rather than an empty
  // tree.
  if (status != kZnParseNormal) {
    RaiseAt(kZnParseErrorMissingOperand, cursor_);
    return kZnParseError;
  }
  Step step = Step::kExpectOperand;
  for (;;) {
    switch (step) {
      case Step::kAfterOperand:
        step = AfterOperand(type_);
        break;
      case Step::kExpectOperand:
        step = ExpectOperand(type_);
        break;
      case Step::kKeyword:
        step = Keyword();
        break;
      case Step::kWord:
        step = Word();
        break;
      case Step::kNext:
        step = Next();
        break;
      case Step::kEnd:
        step = End();
        break;
      case Step::kReturnNormal:
        return kZnParseNormal;
      case Step::kReturnError:
        return kZnParseError;
    }
  }
}

// Decides whether the token after a complete operand continues the expression. Symbols and
// operator words go on to Keyword; anything else ends the parse, and End hands the token back to
// the caller.
ExpressionParser::Step ExpressionParser::AfterOperand(uint32_t type) {
  switch (type) {
    case kZnTokenOperator:
    case kZnTokenMinus:
    case kZnTokenCloseParenthesis:
      return Step::kKeyword;
    case kZnTokenComma: {
      // Outside parentheses, and unless the caller allows it, the comma separates the caller's
      // parameters and must stay unread.
      if (!commas_) return Step::kEnd;
      ZnExpression* comma = new (std::nothrow) ZnOpComma();
      if (comma == nullptr) return Fail(kZnParseErrorBadFactor);
      if (!Admit(comma)) return Step::kReturnError;
      if (!ZnExpressionInsertOperator(comma, current_, root, cursor_)) return Step::kReturnError;
      // The comma is already part of the tree, so on error it is not deleted here; it goes with
      // the tree.
      if (comma->Parse(cursor_, false) == kZnParseError) return Step::kReturnError;
      expecting_ = true;
      return Step::kNext;
    }
    case kZnTokenWord: {
      const ZnKeywordEntry* entry = nullptr;
      if (cursor_.LookupKeyword(kZnKeywordTableFactor, &entry) == kZnParseNormal &&
          (entry->type == kZnKeywordTypeUnaryOperator || entry->type == kZnKeywordTypeBinaryOperator))
        return Step::kKeyword;
      return Step::kEnd;
    }
    default:
      return Step::kEnd;
  }
}

ExpressionParser::Step ExpressionParser::ExpectOperand(uint32_t type) {
  if (type == kZnTokenNumber) {
    ZnStringRef text = cursor_.GetTokenString();
    double number;
    if (!ZnTypeConvertStringToReal(text, &number, false)) return Fail(kZnParseErrorNotANumberOrUndeclared);
    // The literal keeps the text as written, with its number cached.
    ZnStringSetNumericValue(text, number);
    ZnExpression* literal = new (std::nothrow) ZnValueLiteral(text);
    if (literal == nullptr) return Fail(kZnParseErrorBadFactor);
    if (!Admit(literal)) return Step::kReturnError;
    ZnExpressionInsertOperand(literal, current_, root);
    // The literal was inserted before this call, so a failure leaves its deletion to the owner of
    // the tree.
    if (literal->Parse(cursor_, false) == kZnParseError) return Step::kReturnError;
    after_the_ = false;
    expecting_ = false;
    return Step::kNext;
  }
  if (type == kZnTokenQuoted) {
    ZnExpression* literal = new (std::nothrow) ZnValueLiteral(cursor_.GetTokenName());
    if (literal == nullptr) return Fail(kZnParseErrorBadFactor);
    if (!Admit(literal)) return Step::kReturnError;
    ZnExpressionInsertOperand(literal, current_, root);
    if (literal->Parse(cursor_, false) == kZnParseError) return Step::kReturnError;
    after_the_ = false;
    expecting_ = false;
    return Step::kNext;
  }
  if (type == kZnTokenComma) {
    // Where commas act as operators, one in place of an operand is an error. Because commas_ is
    // true inside parentheses, the empty parameter below can arise only outside them.
    if (commas_) return Fail(kZnParseErrorOperatorWithoutOperand);
    // An empty parameter: the comma belongs to the caller.
    ZnExpression* literal = new (std::nothrow) ZnValueLiteral(kZnEmptyName);
    if (literal == nullptr) return Fail(kZnParseErrorBadFactor);
    if (!Admit(literal)) return Step::kReturnError;
    ZnExpressionInsertOperand(literal, current_, root);
    cursor_.StepBack();
    return Step::kReturnNormal;
  }
  return Step::kKeyword;
}

ExpressionParser::Step ExpressionParser::Keyword() {
  // Words missing from the factor table, such as names of variables or script functions, are
  // resolved by Word.
  if (cursor_.LookupKeyword(kZnKeywordTableFactor, &entry_) != kZnParseNormal) return Step::kWord;
  uint32_t kind = entry_->type;
  int16_t id = static_cast<int16_t>(entry_->id & 0xFFFF);
  // Must come before the switch, so that the entry is handled as a property after "the" and as a
  // chunk otherwise.
  if (after_the_ && IsPropertyEntry(entry_)) kind = kZnKeywordTypeProperty;
  switch (kind) {
    case kZnKeywordTypeThe:
      after_the_ = true;
      return Step::kNext;

    case kZnKeywordTypeChunk: {
      ZnExpression* chunk = s_services.new_chunk != nullptr ? s_services.new_chunk() : nullptr;
      if (chunk == nullptr) return Fail(kZnParseErrorBadChunk);
      // The chunk's Parse reads the chunk word itself, so the token has to be given back first.
      cursor_.StepBack();
      if (chunk->Parse(cursor_, after_the_) != kZnParseNormal) return Fail(kZnParseErrorBadChunk, chunk);
      return InsertOperand(chunk);
    }

    case kZnKeywordTypeFunction: {
      ZnExpression* function = s_services.new_function != nullptr ? s_services.new_function(id) : nullptr;
      if (function == nullptr) return Fail(kZnParseErrorBadFunction);
      // A complete copy of the cursor, so that a failed trial can be undone however many tokens it
      // consumed.
      ZnScriptCursor saved(cursor_);
      // Without "the" or a "(" after it the word may well be a variable
      // ("put date into x"): the trial leaves no errors behind then.
      bool trial = !after_the_ && !NextIsOpenParenthesis();
      // The suppression is a counter and not a flag, so trials can nest. Each increment needs its
      // matching decrement before any return, or later errors would stay silent.
      if (trial) ++Znerrorsuppression;
      ZnParseStatus parsed = function->Parse(cursor_, after_the_);
      if (trial) --Znerrorsuppression;
      if (parsed == kZnParseNormal) return InsertOperand(function);
      delete function;
      if (after_the_) return Fail(kZnParseErrorBadFunction);
      // Not a call after all: the word stands for itself.
      cursor_ = saved;
      HeldName name(ZnValueRetainInline(cursor_.GetTokenName()));
      ZnExpression* node = nullptr;
      // Variables are looked up here only when the cursor is inside a handler. If none is found,
      // the word becomes a literal of its own name, unless variables must be declared.
      if (cursor_.Handler() != nullptr &&
          ZnScriptCursorFindVariable(cursor_, name.get(), &node) == kZnParseNormal && node != nullptr) {
        if (node->Parse(cursor_, false) != kZnParseNormal) return Fail(kZnParseErrorBadFactor, node);
        return InsertOperand(node);
      }
      if (Znexplicitvariables) return Fail(kZnParseErrorNotANumberOrUndeclared);
      node = new (std::nothrow) ZnValueLiteral(name.get());
      if (node == nullptr) return Fail(kZnParseErrorBadFactor);
      return InsertOperand(node);
    }

    case kZnKeywordTypeBinaryOrUnaryOperator: {
      // Decides whether the sign is a prefix: at the very start, right after "(", or after an
      // operator that has its left operand but not its right, as in "2 * -3". The test on left
      // matters because a lone operand has an empty right as well; without it, the "-" in "5 - 3"
      // would count as a prefix.
      bool unary = current_ == nullptr ||
                   (current_->rank == kZnExpressionRankGroup && current_->right == nullptr) ||
                   (current_->right == nullptr && current_->left != nullptr);
      if (unary) {
        ZnExpression* node = ZnNewOperator(id);
        if (node == nullptr) return Fail(kZnParseErrorBadFactor);
        if (node->Parse(cursor_, false) == kZnParseError) {
          delete node;
          return Step::kReturnError;
        }
        if (!Admit(node)) return Step::kReturnError;
        // The node was created as the binary operator, so its rank is replaced here, before later
        // operators compare theirs with it.
        node->rank = kZnExpressionRankUnary;
        HangPrefix(node, current_, root);
        expecting_ = true;
        return Step::kNext;
      }
      [[fallthrough]];
    }
    case kZnKeywordTypeBinaryOperator: {
      if (expecting_) return Fail(kZnParseErrorOperatorWithoutOperand);
      ZnExpression* node = ZnNewOperator(id);
      if (node == nullptr) return Fail(kZnParseErrorBadFactor);
      // Parsing comes before insertion because an operator may change its rank while reading its
      // words, as "is in" does, and the insertion depends on the rank.
      ZnParseStatus parsed = node->Parse(cursor_, false);
      if (parsed == kZnParseError) {
        delete node;
        return Step::kReturnError;
      }
      if (!Admit(node)) return Step::kReturnError;
      if (!ZnExpressionInsertOperator(node, current_, root, cursor_)) return Step::kReturnError;
      // Such a node needs no right operand. Clearing left after the move matters, since the
      // destructor deletes both sides and would otherwise delete the operand twice.
      if (parsed == kZnParseNodeComplete) {
        // The operator read its own words: its subject is the operand on
        // its left, which its evaluation reads on the right.
        node->right = node->left;
        node->left = nullptr;
        expecting_ = false;
      } else {
        expecting_ = true;
      }
      return Step::kNext;
    }

    case kZnKeywordTypeOpenParenthesis:
    case kZnKeywordTypeUnaryOperator: {
      // After a complete operand a prefix operator or "(" would be hung on
      // a leaf and lost; that is an error.
      if (!expecting_ || (current_ != nullptr && current_->right != nullptr))
        return Fail(kZnParseErrorOperatorAfterOperand);
      bool group = kind == kZnKeywordTypeOpenParenthesis;
      // Stops the 16-bit counter from wrapping to 0, which would make an open group look closed.
      if (group && depth_ == UINT16_MAX) return Fail(kZnParseErrorBadFactor);
      ZnExpression* node = ZnNewOperator(id);
      if (node == nullptr) return Fail(kZnParseErrorBadFactor);
      ZnParseStatus parsed = node->Parse(cursor_, false);
      if (parsed == kZnParseError) {
        delete node;
        return Step::kReturnError;
      }
      if (!Admit(node)) return Step::kReturnError;
      HangPrefix(node, current_, root);
      if (group) {
        ++depth_;
        // Inside the group a comma joins values even if the caller uses commas to separate
        // parameters.
        commas_ = true;
      }
      expecting_ = parsed != kZnParseNodeComplete;
      return Step::kNext;
    }

    case kZnKeywordTypeCloseParenthesis: {
      // The test on right rejects "()" and an operator still waiting for its operand, as in "(1
      // +)"; both end in the missing operand error below.
      if (depth_ > 0 && current_ != nullptr && current_->right != nullptr) {
        // Climbs to the innermost group still open. Closed groups are passed over because their
        // rank has already been raised.
        ZnExpression* group = current_;
        while (group->rank != kZnExpressionRankGroup && group->parent != nullptr) group = group->parent;
        // From now on the group acts as one operand. In "(1 + 2) * 3" the "*" finds the whole
        // group as current and takes it as its left side, instead of going inside and taking only
        // the 2.
        group->rank = kZnExpressionRankOperand;
        if (--depth_ == 0) commas_ = caller_commas_;
        // Restores the usual arrangement, in which an operand hangs on the right of current; a
        // group without a parent is a lone operand and is current itself.
        current_ = group->parent != nullptr ? group->parent : group;
        expecting_ = false;
        return Step::kNext;
      }
      if (depth_ == 0 && !expecting_) {
        // The parenthesis closes the caller's list.
        cursor_.StepBack();
        return Step::kReturnNormal;
      }
      return Fail(kZnParseErrorMissingOperand);
    }

    case kZnKeywordTypeProperty: {
      if (id == kZnPropertyIdNumber && s_services.parse_chunk_count != nullptr) {
        ZnExpression* count = nullptr;
        // A result that is neither normal nor an error means that this is no count, and the word
        // is then tried as an ordinary property.
        ZnParseStatus counted = s_services.parse_chunk_count(cursor_, &count);
        if (counted == kZnParseNormal) return InsertOperand(count);
        if (counted == kZnParseError) return Step::kReturnError;
      }
      return TryProperty(!after_the_ && !Znexplicitvariables);
    }

    default:
      cursor_.StepBack();
      return Fail(kZnParseErrorBadFactor);
  }
}

// A property reference tried under error suppression; on failure the word
// becomes an unquoted literal when as_literal is set, else error 297.
ExpressionParser::Step ExpressionParser::TryProperty(bool as_literal) {
  // Saved before the word is given back, so restoring it makes the property word the current token
  // again and the literal stands in its place.
  ZnScriptCursor saved(cursor_);
  HeldName name(ZnValueRetainInline(cursor_.GetTokenName()));
  ZnExpression* property = s_services.new_property != nullptr ? s_services.new_property() : nullptr;
  if (property != nullptr) {
    cursor_.StepBack();
    ++Znerrorsuppression;
    ZnParseStatus status = property->Parse(cursor_, after_the_);
    --Znerrorsuppression;
    if (status == kZnParseNormal) return InsertOperand(property);
    delete property;
    cursor_ = saved;
  }
  // Taken after "the" or when variables must be declared, since a bare word may not stand for
  // itself then.
  if (!as_literal) return Fail(kZnParseErrorNotAProperty);
  ZnExpression* literal = new (std::nothrow) ZnValueLiteral(name.get());
  if (literal == nullptr) return Fail(kZnParseErrorBadFactor);
  return InsertOperand(literal);
}

bool ExpressionParser::NextIsOpenParenthesis() {
  // A copy looks ahead, so that the cursor keeps its current token.
  ZnScriptCursor probe(cursor_);
  uint32_t type = 0;
  // Only a look ahead: a lexical error found here stays silent, and the real cursor meets the same
  // token later.
  ++Znerrorsuppression;
  ZnParseStatus status = probe.NextToken(&type);
  --Znerrorsuppression;
  return status == kZnParseNormal && type == kZnTokenOpenParenthesis;
}

// Takes over the node: it is deleted if its Parse fails and otherwise handed to the tree.
ExpressionParser::Step ExpressionParser::WordNode(ZnExpression* node) {
  if (node->Parse(cursor_, false) != kZnParseNormal) return Fail(kZnParseErrorBadFactor, node);
  return InsertOperand(node);
}

// Resolves a word that is no keyword. After "the" it is a property or a script call. Otherwise the
// order is constant, known variable, new variable with a "[" path, script call before "(", and
// last a new plain variable. Changing this order changes what existing scripts mean.
ExpressionParser::Step ExpressionParser::Word() {
  HeldName name(ZnValueRetainInline(cursor_.GetTokenName()));
  if (after_the_) {
    // "the" and a word that is no keyword: a property, else a call of the
    // script function of that name.
    ZnScriptCursor saved(cursor_);
    ZnExpression* property = s_services.new_property != nullptr ? s_services.new_property() : nullptr;
    if (property != nullptr) {
      cursor_.StepBack();
      ++Znerrorsuppression;
      ZnParseStatus status = property->Parse(cursor_, true);
      --Znerrorsuppression;
      if (status == kZnParseNormal) return InsertOperand(property);
      delete property;
      cursor_ = saved;
    }
    ZnExpression* call = s_services.new_script_call != nullptr ? s_services.new_script_call(name.get()) : nullptr;
    if (call == nullptr) return Fail(kZnParseErrorBadFactor);
    if (call->Parse(cursor_, true) != kZnParseNormal) {
      delete call;
      return Step::kReturnError;
    }
    return InsertOperand(call);
  }
  // Symbols that reach this point without a keyword entry cannot begin an operand.
  if (type_ != kZnTokenWord) return Fail(kZnParseErrorBadFactor);

  ZnExpression* node = nullptr;
  ZnParseStatus constant = cursor_.ParseConstant(&node);
  if (constant == kZnParseError) return Step::kReturnError;
  if (constant == kZnParseNormal && node != nullptr) return InsertOperand(node);
  node = nullptr;

  // Look at the next token without taking it.
  uint32_t next_type = 0;
  ZnParseStatus peeked = cursor_.NextToken(&next_type);
  if (peeked == kZnParseError) return Step::kReturnError;
  // A word directly before "(" skips the variable lookup, so it is treated as a call even when a
  // variable has the same name.
  bool next_is_open = peeked == kZnParseNormal && next_type == kZnTokenOpenParenthesis;
  bool next_is_bracket = peeked == kZnParseNormal && next_type == kZnTokenOpenBracket;
  // Only a token that was actually taken is given back; at the end of the input there is none.
  if (peeked == kZnParseNormal) cursor_.StepBack();

  if (!next_is_open && ZnScriptCursorFindVariable(cursor_, name.get(), &node) == kZnParseNormal &&
      node != nullptr) {
    // The reference reads its own array path.
    node->Parse(cursor_, false);
    return InsertOperand(node);
  }
  node = nullptr;
  if (next_is_bracket) {
    if (Znexplicitvariables) return Fail(kZnParseErrorNotANumberOrUndeclared);
    // A new name with a path passes kZnEmptyString as the initial value, while the plain case
    // below passes null, which lets the service tell them apart.
    if (ZnScriptCursorFindOrAddVariable(cursor_, name.get(), kZnEmptyString, &node) != kZnParseNormal ||
        node == nullptr)
      return Fail(kZnParseErrorBadFactor);
    return WordNode(node);
  }
  if (next_is_open) {
    node = s_services.new_script_call != nullptr ? s_services.new_script_call(name.get()) : nullptr;
    if (node != nullptr) return WordNode(node);
  }
  if (Znexplicitvariables) return Fail(kZnParseErrorNotANumberOrUndeclared);
  if (ZnScriptCursorFindOrAddVariable(cursor_, name.get(), nullptr, &node) != kZnParseNormal || node == nullptr)
    return Fail(kZnParseErrorBadFactor);
  return WordNode(node);
}

ExpressionParser::Step ExpressionParser::Next() {
  // A factor ends as soon as one operand is complete outside parentheses, without reading the
  // token after it. In "-3 + 4" the "-" still expects an operand, so the parse goes on to 3 and
  // stops before the "+".
  if (factor_only_ && !expecting_ && depth_ == 0) return Step::kReturnNormal;
  ZnParseStatus status = cursor_.NextToken(&type_);
  if (status == kZnParseNormal) return expecting_ ? Step::kExpectOperand : Step::kAfterOperand;
  // A lexical error has raised its own error.
  if (status == kZnParseError) return Step::kReturnError;
  // The tokens have run out: that is a normal end only when no operand is due and each parenthesis
  // has been closed.
  if (expecting_) return Fail(kZnParseErrorMissingOperand);
  if (depth_ > 0) return Fail(kZnParseErrorUnclosedParenthesis);
  return Step::kReturnNormal;
}

ExpressionParser::Step ExpressionParser::End() {
  // Inside parentheses only operators, commas or ")" may follow an operand, so a token that would
  // end the expression is an error there.
  if (depth_ > 0) return Fail(kZnParseErrorBadTokenInParentheses);
  cursor_.StepBack();
  return Step::kReturnNormal;
}

}  // namespace

void ZnExpressionParserSetServices(const ZnExpressionParserServices* services) {
  // The table is copied, so the caller's struct need not outlive the call; null resets all
  // services to absent.
  s_services = services != nullptr ? *services : ZnExpressionParserServices{};
}

const ZnExpressionParserServices& ZnExpressionParserGetServices() { return s_services; }

ZnParseStatus ZnScriptCursorParseExpression(ZnScriptCursor& cursor, bool factor_only, bool commas_allowed,
                                            ZnExpression** r_root) {
  *r_root = nullptr;
  // Only an outermost call starts a new count. Expressions parsed while another is under way, such
  // as the parameters of a call, draw on the same limit.
  if (s_nesting == 0) s_node_count = 0;
  if (s_nesting >= kZnExpressionMaximumNesting) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorBadFactor, cursor);
    return kZnParseError;
  }
  ++s_nesting;
  ExpressionParser parser(cursor, factor_only, commas_allowed);
  ZnParseStatus status = parser.Run();
  // Lowered before returning on success and on error alike; a missed decrement would use up the
  // nesting limit and keep the node count from restarting.
  --s_nesting;
  *r_root = parser.root;
  return status;
}

bool ZnScriptCursorParseExpressionOrNothing(ZnScriptCursor& cursor, bool factor_only, bool commas_allowed,
                                            ZnExpression** r_root) {
  ZnExpression* root = nullptr;
  if (ZnScriptCursorParseExpression(cursor, factor_only, commas_allowed, &root) != kZnParseNormal) {
    // A failed parse may still have produced part of a tree, which is freed here so that the
    // caller gets either a whole tree or null.
    delete root;
    *r_root = nullptr;
    return false;
  }
  *r_root = root;
  return true;
}

// Finds or creates the variable named by the current token and returns a reference that the caller
// owns, or null. When variables must be declared, an unknown name is not created.
ZnVariableRef* ZnScriptCursorVariableForWord(ZnScriptCursor& cursor) {
  ZnNameRef name = cursor.GetTokenName();
  ZnExpression* node = nullptr;
  if (ZnScriptCursorFindVariable(cursor, name, &node) != kZnParseNormal || node == nullptr) {
    delete node;
    node = nullptr;
    if (Znexplicitvariables ||
        ZnScriptCursorFindOrAddVariable(cursor, name, kZnEmptyString, &node) != kZnParseNormal || node == nullptr) {
      delete node;
      return nullptr;
    }
  }
  ZnVariableRef* reference = node->GetRootVariableRef();
  // Only a node that is itself the variable reference is accepted. One that merely leads to a
  // reference, or has none, is deleted.
  if (reference != node) {
    delete node;
    return nullptr;
  }
  return reference;
}

ZnParseStatus ZnScriptCursorFindVariable(ZnScriptCursor& cursor, ZnNameRef name, ZnExpression** r_expression) {
  *r_expression = nullptr;
  // Without the service the lookup reports an error; the parser reads anything but a normal result
  // as a variable not found and tries its other choices.
  if (s_services.find_variable == nullptr) return kZnParseError;
  return s_services.find_variable(cursor, name, r_expression);
}

ZnParseStatus ZnScriptCursorFindOrAddVariable(ZnScriptCursor& cursor, ZnNameRef name, ZnValueRef initial_value,
                                              ZnExpression** r_expression) {
  *r_expression = nullptr;
  if (s_services.find_or_add_variable == nullptr) return kZnParseError;
  return s_services.find_or_add_variable(cursor, name, initial_value, r_expression);
}

// The right side of current must be empty, since its old content would be overwritten and lost.
// Only the first operand becomes current; later ones leave the operator above them current, so
// that its rank can be compared with the next operator's.
void ZnExpressionInsertOperand(ZnExpression* node, ZnExpression*& x_current, ZnExpression*& x_root) {
  if (x_current != nullptr) {
    x_current->right = node;
    node->parent = x_current;
  } else {
    x_root = node;
    x_current = node;
  }
}

// Takes over node in every case: it is deleted when there is nothing on the left and belongs to
// the tree otherwise.
bool ZnExpressionInsertOperator(ZnExpression* node, ZnExpression*& x_current, ZnExpression*& x_root,
                                ZnScriptCursor& cursor) {
  if (x_current == nullptr) {
    delete node;
    Znparseerrors->AddAtScriptCursor(kZnParseErrorNothingOnTheLeft, cursor);
    return false;
  }
  // The new operator binds tighter, so it takes the last operand away from the current one. In a +
  // b * c, with "*" ranking above "+", the "*" takes b as its left side and becomes the right side
  // of "+".
  if (node->rank > x_current->rank) {
    node->parent = x_current;
    node->left = x_current->right;
    if (node->left != nullptr) node->left->parent = node;
    x_current->right = node;
  } else {
    while (x_current->parent != nullptr && x_current->parent->rank >= node->rank) x_current = x_current->parent;
    if (x_current->rank == 12 && node->rank == 12) {
      // "^" chains to the right.
      node->left = x_current->right;
      if (node->left != nullptr) node->left->parent = node;
      node->parent = x_current;
      x_current->right = node;
    } else {
      // The new operator encloses everything climbed over. Equal ranks come here too, which groups
      // a - b - c as (a - b) - c. An open parenthesis stops the climb by its low rank, so the
      // operator stays inside the group.
      node->left = x_current;
      node->parent = x_current->parent;
      if (x_current->parent != nullptr) {
        x_current->parent->right = node;
      } else {
        x_root = node;
      }
      x_current->parent = node;
    }
  }
  // The new operator waits for its right operand, which the next insertion hangs on it.
  x_current = node;
  return true;
}
