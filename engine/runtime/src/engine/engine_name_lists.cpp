// The name lists: the words of the language by kind, and the variables of
// the running script (globals, locals, the names of a handler).
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/engine_queries.h"
#include "script/handler.h"
#include "script/handler_list.h"
#include "script/keyword_tables.h"
#include "script/variable.h"

namespace {

// A list of names joined by a delimiter, delivered or failed as a whole.
class NameList {
 public:
  explicit NameList(ZnChar delimiter) { ok_ = ZnListCreateMutable(delimiter, &list_); }
  NameList(const NameList&) = delete;
  NameList& operator=(const NameList&) = delete;
  ~NameList() { ZnValueRelease(list_); }

  void Add(ZnValueRef name) {
    if (ok_ && name != nullptr) ok_ = ZnListAppend(list_, name);
  }
  void AddCString(const char* name) {
    ZnStringRef text = nullptr;
    ok_ = ok_ && ZnStringCreateWithCString(name, &text) && ZnListAppend(list_, text);
    ZnValueRelease(text);
  }
  void Fail() { ok_ = false; }
  // The list as a string (empty when nothing was added).
  bool CopyAsString(ZnStringRef* r_text) { return ok_ && ZnListCopyAsString(list_, r_text); }
  void Deliver(ZnExecContext& context, ZnStringRef* r_text) {
    if (!CopyAsString(r_text)) ZnRuntimeFail(context);
  }

 private:
  ZnListRef list_ = nullptr;
  bool ok_ = false;
};

// The rows of a keyword table of one kind of word, one a line.
void KeywordNames(ZnExecContext& context, uint32_t table, uint32_t type, ZnStringRef* r_names) {
  NameList names(u'\n');
  const ZnKeywordEntry* rows = kZnKeywordTables[table];
  for (uint16_t i = 0; i < kZnKeywordTableSizes[table]; ++i)
    if (rows[i].type == type) names.AddCString(rows[i].name);
  names.Deliver(context, r_names);
}

void AddParameters(NameList& names, const ZnHandler& handler) {
  for (uint16_t i = 0; i < handler.ParameterCount(); ++i) names.Add(handler.ParameterName(i));
}
void AddLocals(NameList& names, const ZnHandler& handler) {
  for (uint16_t i = 0; i < handler.LocalCount(); ++i) names.Add(handler.LocalName(i));
}
// The names of the proper list that the copier makes (it runs first: an
// argument list would leave the order of the copy and the use open).
template <typename Copy>
void AddCopiedNames(NameList& names, Copy copy) {
  ZnProperListRef list = nullptr;
  if (!copy(&list)) {
    names.Fail();
    return;
  }
  uint32_t index = 0;
  ZnValueRef name = nullptr;
  while (ZnProperListIterate(list, &index, &name)) names.Add(name);
  ZnValueRelease(list);
}
void AddScriptLocals(NameList& names, const ZnHandlerList* list) {
  if (list != nullptr) AddCopiedNames(names, [list](ZnProperListRef* r_list) { return list->CopyVariableNames(r_list); });
}
void AddGlobals(NameList& names, const ZnHandler& handler) {
  AddCopiedNames(names, [&handler](ZnProperListRef* r_list) { return handler.CopyGlobalNames(r_list); });
}
void AddScriptConstants(NameList& names, const ZnHandlerList* list) {
  if (list != nullptr)
    AddCopiedNames(names, [list](ZnProperListRef* r_list) { return list->CopyConstantNames(r_list); });
}

// The lines of lists, each filled by one of the adders.
template <typename... Adders>
void Lines(ZnExecContext& context, ZnStringRef* r_names, Adders... adders) {
  NameList lines(u'\n');
  bool made = true;
  auto add_line = [&](auto adder) {
    NameList line(u',');
    adder(line);
    ZnStringRef text = nullptr;
    made = made && line.CopyAsString(&text);
    lines.Add(text);
    ZnValueRelease(text);
  };
  (add_line(adders), ...);
  if (!made) {
    ZnRuntimeFail(context);
    return;
  }
  lines.Deliver(context, r_names);
}

}  // namespace

void ZnEngineEvalCommandNames(ZnExecContext& context, ZnStringRef* r_names) {
  KeywordNames(context, kZnKeywordTableStatement, kZnKeywordTypeStatement, r_names);
}

void ZnEngineEvalConstantNames(ZnExecContext& context, ZnStringRef* r_names) {
  NameList names(u'\n');
  for (const ZnConstantEntry& constant : kZnConstantTable) names.AddCString(constant.name);
  names.Deliver(context, r_names);
}

void ZnEngineEvalFunctionNames(ZnExecContext& context, ZnStringRef* r_names) {
  KeywordNames(context, kZnKeywordTableFactor, kZnKeywordTypeFunction, r_names);
}

void ZnEngineEvalPropertyNames(ZnExecContext& context, ZnStringRef* r_names) {
  KeywordNames(context, kZnKeywordTableFactor, kZnKeywordTypeProperty, r_names);
}

void ZnEngineEvalGlobalNames(ZnExecContext& context, ZnStringRef* r_names) {
  NameList names(u',');
  for (ZnVariable* global = ZnGlobalVariableGetChain(); global != nullptr; global = global->next)
    if (!global->IsEmpty()) names.Add(global->name);
  names.Deliver(context, r_names);
}

void ZnEngineEvalLocalNames(ZnExecContext& context, ZnStringRef* r_names) {
  NameList names(u',');
  if (context.handler != nullptr) {
    AddLocals(names, *context.handler);
  } else {
    AddScriptLocals(names, context.handler_list);
  }
  names.Deliver(context, r_names);
}

void ZnEngineEvalVariableNames(ZnExecContext& context, ZnStringRef* r_names) {
  const ZnHandler* handler = context.handler;
  const ZnHandlerList* list = context.handler_list;
  if (handler != nullptr) {
    // The parameters, the locals, the script's locals and the globals the
    // handler sees.
    Lines(context, r_names, [&](NameList& line) { AddParameters(line, *handler); },
          [&](NameList& line) { AddLocals(line, *handler); }, [&](NameList& line) { AddScriptLocals(line, list); },
          [&](NameList& line) { AddGlobals(line, *handler); });
  } else {
    Lines(context, r_names, [&](NameList& line) { AddScriptLocals(line, list); },
          [&](NameList& line) { AddScriptConstants(line, list); });
  }
}
