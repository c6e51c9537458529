// export and import: pictures of the screen, of stack windows and of
// objects, the pixels of images, widgets as arrays, pictures and clips
// from files. Parsing picks the form; the work is the runtime's.
#include <new>

#include "engine/exec_context.h"
#include "engine/geometry.h"
#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/exec_context_ops.h"
#include "script/expression.h"
#include "script/image_statements.h"
#include "script/image_transfer_interface.h"
#include "script/keyword_tables.h"
#include "script/statement.h"
#include "script/statement_factory.h"
#include "script/text_chunks.h"
#include "script/variable_ref.h"
#include "statements/files/statement_words.h"

namespace {

enum : uint16_t {
  kParseErrorExportPath = 102,
  kParseErrorExportMask = 103,
  kParseErrorExportWord = 104,
  kParseErrorExportContainer = 105,
  kParseErrorExportMaskFormat = 106,
  kParseErrorExportTo = 107,
  kParseErrorExportNothing = 108,
  kParseErrorSnapshot = 191,
  kParseErrorImportMask = 192,
  kParseErrorImportFormat = 193,
  kParseErrorImportFile = 194,
  kParseErrorImportFrom = 195,
  kParseErrorImportMaskFormat = 196,
  kParseErrorImportNothing = 197,
  kParseErrorImportContainer = 65,
  kParseErrorPalette = 482,
  kParseErrorImportArray = 565,
  kParseErrorExportArray = 566,

  kExecErrorExportPath = 188,
  kExecErrorExportStore = 190,
  kExecErrorExportObject = 191,
  kExecErrorExportNoObject = 192,
  kExecErrorImportContainer = 131,
  kExecErrorImportValue = 261,
  kExecErrorImportSize = 812,
  kExecErrorImportWidget = 872,
  // Shares the number 261 with kExecErrorImportValue, so the code alone does not tell a bad
  // rectangle from a bad import operand.
  kExecErrorSnapshotRectangle = 261,
  kExecErrorCustomPalette = 705,
  kExecErrorOptimalPalette = 706,
};

// Export format ids (keyword table 7).
enum : uint32_t {
  // Stays in place when export is given an object and no "as" clause. The operation then receives
  // 0 as its format.
  kFormatNone = 0,
  kFormatAudioClip = 1,
  kFormatEps = 3,
  kFormatGIF = 4,
  kFormatPNG = 7,
  kFormatSnapshot = 8,
  kFormatStack = 9,
  kFormatVideoClip = 10,
  kFormatRaw = 17,
  kFormatARGB = 18,
  kFormatBGRA = 21,
  kFormatRawIndexed = 26,
  // The parsers also set this themselves, for a widget import and for an export to an array, to
  // steer Exec.
  kFormatArray = 28,
};

// The palette clause.
enum : uint32_t {
  kPaletteNone = 0,
  kPaletteStandard = 1,
  kPaletteOptimized = 2,
  kPaletteCustom = 3,
};

constexpr uint32_t kTypeCard = 46;
constexpr uint32_t kTypeGroup = 48;
constexpr uint32_t kKeywordTypePreposition = 23;

void AtStatement(ZnExecContext& context, const ZnStatement& statement) {
  context.line = statement.line;
  context.column = statement.column;
}

// True for 17 to 21 and for 26. The indexed format lies apart from the others, so it needs its own
// test.
bool IsRawFormat(uint32_t format) { return (format >= kFormatRaw && format <= kFormatBGRA) || format == kFormatRawIndexed; }

// A chunk read at the cursor; false after adding the error.
bool ParseChunk(ZnScriptCursor& cursor, bool destination, uint16_t error, ZnChunk** r_chunk) {
  if (ZnChunkParseNew(cursor, destination, r_chunk)) return true;
  ZnStatementFail(cursor, error);
  return false;
}

// Whether the next word is "in" or a preposition of the factor table (the
// word consumed when it is).
bool SkipPreposition(ZnScriptCursor& cursor) {
  // Tried by name first; other prepositions are recognised through their type in the factor table.
  if (cursor.SkipWord("in")) return true;
  ZnScriptCursor before(cursor);
  uint32_t type = 0;
  const ZnKeywordEntry* entry = nullptr;
  if (cursor.NextToken(&type) == kZnParseNormal && type == kZnTokenWord &&
      cursor.LookupKeyword(kZnKeywordTableFactor, &entry) == kZnParseNormal && entry->type == kKeywordTypePreposition)
    return true;
  // Reading the token moved the cursor, so a word that does not fit is given back.
  cursor = before;
  return false;
}

// Whether the word after the next one spells the text (nothing consumed).
bool NextTwoWords(ZnScriptCursor& cursor, const char* first, const char* second) {
  // The cursor goes back even on a match, so the caller must still skip both words. Looking two
  // words ahead is what separates "with metadata" from "with effects" or a palette clause, which
  // begin with the same word.
  ZnScriptCursor before(cursor);
  const bool both = cursor.SkipWord(first) && cursor.SkipWord(second);
  cursor = before;
  return both;
}

// The object an operand names, or null after raising the error.
ZnObjectBase* Resolve(ZnExecContext& context, ZnChunk* chunk, uint16_t error) {
  ZnObjectBase* object = nullptr;
  uint32_t part = 0;
  // The part number is needed for the call but not used. A call that succeeds without an object
  // counts as a failure too.
  if (!chunk->GetObjectAndPart(context, &object, &part, true) || object == nullptr) {
    ZnExecContextThrow(context, error, nullptr);
    return nullptr;
  }
  return object;
}

// Stores the value into the container (the error when that fails).
void Store(ZnExecContext& context, ZnChunk* container, ZnValueRef value, uint16_t error) {
  // The value still belongs to the caller, which releases it after this returns.
  if (container->variable != nullptr) container->variable->ClearLiteral(context);
  // A write can report success and still leave the context failed, so both are checked.
  if (!container->Put(context, kZnChunkPrepositionInto, value, false) || context.IsFailedStatus())
    ZnExecContextThrow(context, error, nullptr);
}

// ---- What export and import share: the snapshot clause ----------------------------------------

struct SnapshotClause {
  // A null member means that part was not written. Which of object and window is set later picks
  // the operation; with neither, the snapshot is of the screen.
  ZnExpression* rectangle = nullptr;
  ZnExpression* window = nullptr;
  ZnExpression* display = nullptr;
  ZnChunk* object = nullptr;
  ZnExpression* size = nullptr;
  bool with_effects = false;

  // The clause owns its operands. A parse that stops halfway leaves the rest null, which delete
  // ignores.
  ~SnapshotClause() {
    delete rectangle;
    delete window;
    delete display;
    delete object;
    delete size;
  }

  // ["from" ["rect" rectangle ["of" ...]] ("stack" or "window") window
  // ["of"] ["display" display] | object ["with" or "without" "effects"]]
  // ["at" "size" size].
  bool Parse(ZnScriptCursor& cursor) {
    if (cursor.SkipWord("from")) {
      // Without a rectangle a target must follow "from". After a rectangle it follows only with
      // "of", so a rectangle by itself means that part of the screen.
      bool target = true;
      if (cursor.SkipWord("rect") || cursor.SkipWord("rectangle")) {
        if (!ZnStatementParseExpression(cursor, kParseErrorExportWord, &rectangle)) return false;
        target = cursor.SkipWord("of");
      }
      if (target) {
        if (cursor.SkipWord("stack") || cursor.SkipWord("window")) {
          if (!ZnStatementParseExpression(cursor, kParseErrorSnapshot, &window)) return false;
          // The word is optional between the window and its display.
          cursor.SkipWord("of");
          if (cursor.SkipWord("display") && !ZnStatementParseExpression(cursor, kParseErrorExportWord, &display))
            return false;
        } else {
          if (!ParseChunk(cursor, false, kParseErrorSnapshot, &object)) return false;
          // Effects are read for objects alone; windows and the screen have no such choice.
          if (!ParseEffects(cursor)) return false;
        }
      }
    }
    if (cursor.SkipWord("at")) {
      // Once "at" has been consumed, "size" has to follow. The clause can also stand without
      // "from", giving the whole screen at that size.
      if (!cursor.SkipWord("size")) {
        ZnStatementFail(cursor, kParseErrorSnapshot);
        return false;
      }
      if (!ZnStatementParseExpression(cursor, kParseErrorSnapshot, &size)) return false;
    }
    return true;
  }

  // "with" or "without" "effects"; a "with" that begins "with metadata" is
  // left for the metadata clause.
  bool ParseEffects(ZnScriptCursor& cursor) {
    // Returning true with nothing consumed lets the export parser find the metadata words where
    // they stand.
    if (NextTwoWords(cursor, "with", "metadata")) return true;
    if (cursor.SkipWord("with")) {
      with_effects = true;
    } else if (cursor.SkipWord("without")) {
      with_effects = false;
    } else {
      return true;
    }
    // "with" or "without" is already consumed by now, so any other word is an error and not the
    // start of another clause.
    if (cursor.SkipWord("effects")) return true;
    ZnStatementFail(cursor, kParseErrorSnapshot);
    return false;
  }
};

// The clause's operands, evaluated.
struct SnapshotOperands {
  ZnRectangle rectangle_storage = {};
  // The evaluator is given the address of this pointer, so it can turn it to the null default when
  // the clause is absent. The operations then see null for no rectangle. Since the pointer leads
  // into the same struct, a copy would point into the original's storage; pass this struct by
  // reference.
  ZnRectangle* rectangle = &rectangle_storage;
  ZnPoint size_storage = {};
  ZnPoint* size = &size_storage;
  ZnStringRef window = nullptr;
  ZnStringRef display = nullptr;
  ZnObjectBase* object = nullptr;

  ~SnapshotOperands() {
    // Only the strings are released here. The rectangle and size live inside the struct, and the
    // object is merely referred to.
    if (window != nullptr) ZnValueRelease(window);
    if (display != nullptr) ZnValueRelease(display);
  }

  // The error codes are parameters because export and import report the same failures under
  // different numbers: import passes 812 for the size, while export uses 191 for both.
  bool Evaluate(ZnExecContext& context, const SnapshotClause& clause, uint16_t size_error, uint16_t target_error) {
    if (!ZnExecContextEvalOptionalExprAsRectangle(context, clause.rectangle, nullptr, kExecErrorSnapshotRectangle,
                                                  &rectangle))
      return false;
    if (!ZnExecContextEvalOptionalExprAsPoint(context, clause.size, nullptr, size_error, &size)) return false;
    // Parsing sets either the object or the window, never both, so returning here skips no window
    // operand.
    if (clause.object != nullptr) {
      object = Resolve(context, clause.object, target_error);
      return object != nullptr;
    }
    if (clause.window != nullptr) {
      if (!ZnExecContextEvalExprAsString(context, clause.window, target_error, &window)) return false;
      // Without a display clause the operation gets the default string and not null.
      return ZnExecContextEvalOptionalExprAsString(context, clause.display, kZnEmptyString, target_error, &display);
    }
    return true;
  }
};

// ---- export -------------------------------------------------------------------------------

class ZnExportStatement : public ZnStatement {
 public:
  // The snapshot clause frees its own operands, so it does not appear here.
  ~ZnExportStatement() override {
    delete file_;
    delete mask_;
    delete palette_;
    delete color_count_;
    delete object_;
    delete container_;
    delete metadata_;
  }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    if (cursor.AtLineEnd()) return ZnStatementFail(cursor, kParseErrorExportNothing);
    if (const ZnKeywordEntry* entry = ZnStatementNextKeyword(cursor, kZnKeywordTableExportFormat)) {
      // Both start out equal. The source format decides which path Exec takes, while "as" changes
      // the output format alone. A snapshot written as PNG ends with source 8 and output 7. When
      // an object is given in place of a format, both stay 0.
      output_format_ = source_format_ = entry->id;
    } else if (!ParseChunk(cursor, false, kParseErrorExportWord, &object_)) {
      return kZnParseError;
    }
    if (source_format_ == kFormatSnapshot && !snapshot_.Parse(cursor)) return kZnParseError;
    // "and" covers metadata that follows an effects clause, as in "with effects and metadata".
    if (NextTwoWords(cursor, "with", "metadata") || NextTwoWords(cursor, "and", "metadata")) {
      // The test above consumed nothing, so the two words are skipped here.
      if (!cursor.SkipWord("with")) cursor.SkipWord("and");
      cursor.SkipWord("metadata");
      if (!ZnStatementParseExpression(cursor, kParseErrorSnapshot, &metadata_)) return kZnParseError;
    }
    if (!cursor.SkipWord("to")) return ZnStatementFail(cursor, kParseErrorExportTo);
    if (metadata_ == nullptr && cursor.SkipWord("array")) {
      // Replaces whatever format was read, so Exec goes straight to the array path. If a format
      // had been given, object_ is null and Exec raises kExecErrorExportNoObject.
      source_format_ = kFormatArray;
      return ParseChunk(cursor, true, kParseErrorExportArray, &container_) ? kZnParseNormal : kZnParseError;
    }
    // A target word such as this leads to a file path; anything else is read as a container. After
    // a successful parse just one of file_ and container_ is set, and Exec tells the forms apart
    // by whether a path came out.
    if (ZnStatementNextKeyword(cursor, kZnKeywordTableOpenTarget) != nullptr) {
      if (!ZnStatementParseExpression(cursor, kParseErrorExportPath, &file_)) return kZnParseError;
      if (cursor.SkipWord("with")) {
        // The format word before the mask is required, but its id is not kept.
        if (ZnStatementNextKeyword(cursor, kZnKeywordTableExportFormat) == nullptr)
          return ZnStatementFail(cursor, kParseErrorExportMaskFormat);
        if (!ZnStatementParseExpression(cursor, kParseErrorExportMask, &mask_)) return kZnParseError;
      }
    } else if (!ParseChunk(cursor, true, kParseErrorExportContainer, &container_)) {
      return kZnParseError;
    }
    if (cursor.SkipWord("as")) {
      const ZnKeywordEntry* entry = ZnStatementNextKeyword(cursor, kZnKeywordTableExportFormat);
      if (entry == nullptr) return ZnStatementFail(cursor, kParseErrorExportWord);
      output_format_ = entry->id;
      if (output_format_ == kFormatRaw) {
        // A raw format may be followed by a word for the byte order, ids 18 to 21. Any other word
        // is given back by restoring the cursor.
        ZnScriptCursor before(cursor);
        const ZnKeywordEntry* order = ZnStatementNextKeyword(cursor, kZnKeywordTableExportFormat);
        if (order != nullptr && order->id >= kFormatARGB && order->id <= kFormatBGRA) {
          output_format_ = order->id;
        } else {
          cursor = before;
        }
      }
      // The conditions run in order and "with" is consumed only by the last but one. For other
      // formats, or before "metadata", the word is therefore left untouched.
      if ((output_format_ == kFormatGIF || output_format_ == kFormatPNG || IsRawFormat(output_format_)) &&
          !NextTwoWords(cursor, "with", "metadata") && cursor.SkipWord("with") && !ParsePalette(cursor))
        return kZnParseError;
    }
    // Raw pixels without a byte order are ARGB.
    if (output_format_ == kFormatRaw) output_format_ = kFormatARGB;
    return kZnParseNormal;
  }

  // The operands are evaluated into locals, the chosen operation runs, and the locals are released
  // at the end whichever step failed. They start as null so that the cleanup can tell what was
  // filled in.
  void Exec(ZnExecContext& context) override {
    AtStatement(context, *this);
    if (source_format_ == kFormatArray) {
      ExecToArray(context);
      return;
    }
    ZnStringRef path = nullptr;
    ZnStringRef mask = nullptr;
    ZnArrayRef metadata = nullptr;
    ZnImageTransferPalette palette;
    if (Evaluate(context, &path, &mask, &metadata, &palette)) {
      ZnDataRef data = nullptr;
      if (source_format_ == kFormatSnapshot) {
        ExecSnapshot(context, path, mask, metadata, palette, &data);
      } else {
        ExecImage(context, path, mask, metadata, palette, &data);
      }
      // A null path means the container form: the operation handed back data, which is stored.
      // With a path the operation is given the file name and no data comes back.
      if (!context.IsFailedStatus() && path == nullptr && data != nullptr)
        Store(context, container_, data, kExecErrorExportStore);
      if (data != nullptr) ZnValueRelease(data);
    }
    // The array of colours is freed for a custom palette alone. It has to wait until the operation
    // is done, because that reads the palette through a pointer.
    if (palette.kind == kZnImageTransferPaletteCustom) ZnMemoryDeleteArray(palette.colors);
    if (path != nullptr) ZnValueRelease(path);
    if (mask != nullptr) ZnValueRelease(mask);
    if (metadata != nullptr) ZnValueRelease(metadata);
  }

 private:
  // After "with": "palette" colours, "standard" "palette", "optimized"
  // "palette", or count "color" ["optimized"] "palette".
  bool ParsePalette(ZnScriptCursor& cursor) {
    if (cursor.SkipWord("palette")) {
      // Custom colours follow the word "palette" directly, so this form returns early. The other
      // forms end with that word, which is checked at the bottom.
      palette_kind_ = kPaletteCustom;
      if (!ZnStatementParseExpression(cursor, kParseErrorPalette, &palette_)) return false;
      // Raw pixels with custom colours become indexed, whatever byte order was named: 18 turns
      // into 26.
      if (IsRawFormat(output_format_)) output_format_ = kFormatRawIndexed;
      return true;
    }
    if (cursor.SkipWord("standard")) {
      palette_kind_ = kPaletteStandard;
    } else if (cursor.SkipWord("optimized")) {
      palette_kind_ = kPaletteOptimized;
    } else {
      // Anything else is taken as a number of colours, so 16 colors palette means an optimized
      // palette with color_count_ set to 16. The word "optimized" after it adds nothing.
      palette_kind_ = kPaletteOptimized;
      if (!ZnStatementParseExpression(cursor, kParseErrorPalette, &color_count_, true)) return false;
      if (!cursor.SkipWord("color") && !cursor.SkipWord("colors") && !cursor.SkipWord("colour") &&
          !cursor.SkipWord("colours")) {
        ZnStatementFail(cursor, kParseErrorPalette);
        return false;
      }
      cursor.SkipWord("optimized");
    }
    if (cursor.SkipWord("palette")) return true;
    ZnStatementFail(cursor, kParseErrorPalette);
    return false;
  }

  bool Evaluate(ZnExecContext& context, ZnStringRef* r_path, ZnStringRef* r_mask, ZnArrayRef* r_metadata,
                ZnImageTransferPalette* r_palette) {
    // An operand that was not written leaves its result null, and a null path is what later
    // selects the container form. On failure, results already filled in are left for Exec to
    // release.
    if (!ZnExecContextEvalOptionalExprAsNullableString(context, file_, kExecErrorExportPath, r_path) ||
        !ZnExecContextEvalOptionalExprAsNullableString(context, mask_, kExecErrorExportPath, r_mask) ||
        !ZnExecContextEvalOptionalExprAsArray(context, metadata_, kZnEmptyArray, kExecErrorExportObject, r_metadata))
      return false;
    switch (palette_kind_) {
      case kPaletteStandard: {
        using Code = void (*)(ZnExecContext&, ZnImageTransferPalette*);
        auto code = ZnStatementOperation<Code>(context, "export", "Interface.WebSafeImagePaletteSettings");
        // Without the operation there are no palette settings, so false stops the export before
        // anything is produced.
        if (code == nullptr) return false;
        code(context, r_palette);
        break;
      }
      case kPaletteOptimized: {
        // An optimized palette without a count gets 256 colours.
        int32_t count = 256;
        if (!ZnExecContextEvalOptionalExprAsInteger(context, color_count_, 256, kExecErrorOptimalPalette, &count))
          return false;
        using Code = void (*)(ZnExecContext&, int32_t, ZnImageTransferPalette*);
        auto code = ZnStatementOperation<Code>(context, "export", "Interface.OptimalImagePaletteSettings");
        if (code == nullptr) return false;
        code(context, count, r_palette);
        break;
      }
      case kPaletteCustom: {
        ZnStringRef colors = nullptr;
        if (!ZnExecContextEvalExprAsString(context, palette_, kExecErrorCustomPalette, &colors)) return false;
        using Code = void (*)(ZnExecContext&, ZnStringRef, ZnImageTransferPalette*);
        auto code = ZnStatementOperation<Code>(context, "export", "Interface.CustomImagePaletteSettings");
        if (code != nullptr) code(context, colors, r_palette);
        // Released before the null test below, so the string is freed on both paths.
        ZnValueRelease(colors);
        if (code == nullptr) return false;
        break;
      }
      default:
        break;
    }
    // An operation may fail without a return value, so the status decides whether the export goes
    // on.
    return !context.IsFailedStatus();
  }

  // Neither path nor palette is evaluated for this form. The object is required, because an array
  // can be made from a widget but not from a bare format.
  void ExecToArray(ZnExecContext& context) {
    if (object_ == nullptr) {
      ZnExecContextThrow(context, kExecErrorExportNoObject, nullptr);
      return;
    }
    ZnObjectBase* object = Resolve(context, object_, kExecErrorExportObject);
    if (object == nullptr) return;
    using Code = void (*)(ZnExecContext&, ZnObjectBase*, ZnArrayRef*);
    auto code = ZnStatementOperation<Code>(context, "export", "Interface.ExportWidgetToArray");
    if (code == nullptr) return;
    // The operation fills this in. It is stored only after success but released in either case.
    ZnArrayRef array = nullptr;
    code(context, object, &array);
    if (!context.IsFailedStatus() && array != nullptr) Store(context, container_, array, kExecErrorExportStore);
    if (array != nullptr) ZnValueRelease(array);
  }

  // Picks one of six operations: object, window or screen, each either to a file or into data. The
  // mask goes to the file forms alone, and the effects flag to the object forms alone. If the
  // operands fail, r_data stays null and Exec stores nothing.
  void ExecSnapshot(ZnExecContext& context, ZnStringRef path, ZnStringRef mask, ZnArrayRef metadata,
                    const ZnImageTransferPalette& palette, ZnDataRef* r_data) {
    SnapshotOperands operands;
    if (!operands.Evaluate(context, snapshot_, kExecErrorExportObject, kExecErrorExportObject)) return;
    const ZnImageTransferPalette* settings = &palette;
    const uint32_t format = output_format_;
    if (operands.object != nullptr) {
      if (path != nullptr) {
        using Code = void (*)(ZnExecContext&, ZnObjectBase*, const ZnRectangle*, bool, const ZnPoint*, uint32_t,
                              const ZnImageTransferPalette*, ZnArrayRef, ZnStringRef, ZnStringRef);
        if (auto code = ZnStatementOperation<Code>(context, "export", "Interface.ExportSnapshotOfObjectToFile"))
          code(context, operands.object, operands.rectangle, snapshot_.with_effects, operands.size, format, settings,
               metadata, path, mask);
      } else {
        using Code = void (*)(ZnExecContext&, ZnObjectBase*, const ZnRectangle*, bool, const ZnPoint*, uint32_t,
                              const ZnImageTransferPalette*, ZnArrayRef, ZnDataRef*);
        if (auto code = ZnStatementOperation<Code>(context, "export", "Interface.ExportSnapshotOfObject"))
          code(context, operands.object, operands.rectangle, snapshot_.with_effects, operands.size, format, settings,
               metadata, r_data);
      }
    } else if (operands.window != nullptr) {
      if (path != nullptr) {
        using Code = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, const ZnRectangle*, const ZnPoint*, uint32_t,
                              const ZnImageTransferPalette*, ZnArrayRef, ZnStringRef, ZnStringRef);
        if (auto code = ZnStatementOperation<Code>(context, "export", "Interface.ExportSnapshotOfStackToFile"))
          code(context, operands.window, operands.display, operands.rectangle, operands.size, format, settings,
               metadata, path, mask);
      } else {
        using Code = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, const ZnRectangle*, const ZnPoint*, uint32_t,
                              const ZnImageTransferPalette*, ZnArrayRef, ZnDataRef*);
        if (auto code = ZnStatementOperation<Code>(context, "export", "Interface.ExportSnapshotOfStack"))
          code(context, operands.window, operands.display, operands.rectangle, operands.size, format, settings,
               metadata, r_data);
      }
    } else if (path != nullptr) {
      using Code = void (*)(ZnExecContext&, const ZnRectangle*, const ZnPoint*, uint32_t,
                            const ZnImageTransferPalette*, ZnArrayRef, ZnStringRef, ZnStringRef);
      if (auto code = ZnStatementOperation<Code>(context, "export", "Interface.ExportSnapshotOfScreenToFile"))
        code(context, operands.rectangle, operands.size, format, settings, metadata, path, mask);
    } else {
      using Code = void (*)(ZnExecContext&, const ZnRectangle*, const ZnPoint*, uint32_t,
                            const ZnImageTransferPalette*, ZnArrayRef, ZnDataRef*);
      if (auto code = ZnStatementOperation<Code>(context, "export", "Interface.ExportSnapshotOfScreen"))
        code(context, operands.rectangle, operands.size, format, settings, metadata, r_data);
    }
  }

  void ExecImage(ZnExecContext& context, ZnStringRef path, ZnStringRef mask, ZnArrayRef metadata,
                 const ZnImageTransferPalette& palette, ZnDataRef* r_data) {
    // Stays null when the statement named a format and no object. The operation is then called
    // with null in place of an image, which differs from an object that was named but not found;
    // that returns early.
    ZnObjectBase* image = nullptr;
    if (object_ != nullptr) {
      image = Resolve(context, object_, kExecErrorExportObject);
      if (image == nullptr) return;
    }
    if (path != nullptr) {
      using Code = void (*)(ZnExecContext&, ZnObjectBase*, uint32_t, const ZnImageTransferPalette*, ZnArrayRef,
                            ZnStringRef, ZnStringRef);
      if (auto code = ZnStatementOperation<Code>(context, "export", "Interface.ExportImageToFile"))
        code(context, image, output_format_, &palette, metadata, path, mask);
    } else {
      using Code =
          void (*)(ZnExecContext&, ZnObjectBase*, uint32_t, const ZnImageTransferPalette*, ZnArrayRef, ZnDataRef*);
      if (auto code = ZnStatementOperation<Code>(context, "export", "Interface.ExportImage"))
        code(context, image, output_format_, &palette, metadata, r_data);
    }
  }

  uint32_t output_format_ = kFormatNone;
  // What was asked for: 0 for an object, 8 for a snapshot, 28 for an array. Exec chooses its path
  // by this and not by the output format.
  uint32_t source_format_ = kFormatNone;
  SnapshotClause snapshot_;
  ZnExpression* file_ = nullptr;
  ZnExpression* mask_ = nullptr;
  // Says which of the next two operands counts: palette_ for a custom palette, color_count_ for an
  // optimized one, where null means the default count.
  uint32_t palette_kind_ = kPaletteNone;
  ZnExpression* palette_ = nullptr;
  ZnExpression* color_count_ = nullptr;
  ZnChunk* object_ = nullptr;
  ZnChunk* container_ = nullptr;
  ZnExpression* metadata_ = nullptr;
};

// ---- import -------------------------------------------------------------------------------

class ZnImportStatement : public ZnStatement {
 public:
  ~ZnImportStatement() override {
    delete source_;
    delete mask_;
    delete container_;
  }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    if (cursor.AtLineEnd()) return ZnStatementFail(cursor, kParseErrorImportNothing);
    // Tested ahead of the format table, since a widget is imported through the array format.
    if (cursor.SkipWord("widget")) {
      format_ = kFormatArray;
    } else if (const ZnKeywordEntry* entry = ZnStatementNextKeyword(cursor, kZnKeywordTableExportFormat)) {
      format_ = entry->id;
    } else {
      return ZnStatementFail(cursor, kParseErrorImportFormat);
    }
    // A snapshot has its own "from" handling and takes no container, so parsing ends here.
    if (format_ == kFormatSnapshot) return snapshot_.Parse(cursor) ? kZnParseNormal : kZnParseError;
    if (!cursor.SkipWord("from")) return ZnStatementFail(cursor, kParseErrorImportFrom);
    if (cursor.SkipWord("array")) {
      if (!ZnStatementParseExpression(cursor, kParseErrorImportArray, &source_)) return kZnParseError;
    } else if (format_ == kFormatArray) {
      return ZnStatementFail(cursor, kParseErrorImportArray);
    } else {
      if (ZnStatementNextKeyword(cursor, kZnKeywordTableOpenTarget) == nullptr)
        return ZnStatementFail(cursor, kParseErrorImportFile);
      if (!ZnStatementParseExpression(cursor, kParseErrorSnapshot, &source_)) return kZnParseError;
      if (cursor.SkipWord("with")) {
        if (ZnStatementNextKeyword(cursor, kZnKeywordTableExportFormat) == nullptr)
          return ZnStatementFail(cursor, kParseErrorImportMaskFormat);
        if (!ZnStatementParseExpression(cursor, kParseErrorImportMask, &mask_)) return kZnParseError;
      }
    }
    // The container is optional. Without a preposition container_ stays null; with one, a chunk
    // that does not parse is an error.
    if (SkipPreposition(cursor) && !ParseChunk(cursor, false, kParseErrorImportContainer, &container_))
      return kZnParseError;
    return kZnParseNormal;
  }

  void Exec(ZnExecContext& context) override {
    AtStatement(context, *this);
    if (format_ == kFormatSnapshot) {
      ExecSnapshot(context);
    } else if (format_ == kFormatArray) {
      ExecWidget(context);
    } else {
      ExecFile(context);
    }
  }

 private:
  void ExecSnapshot(ZnExecContext& context) {
    SnapshotOperands operands;
    // Size failures are reported as 812, while a missing object or a bad window is reported as
    // 261.
    if (!operands.Evaluate(context, snapshot_, kExecErrorImportSize, kExecErrorImportValue)) return;
    if (operands.object != nullptr) {
      using Code = void (*)(ZnExecContext&, ZnObjectBase*, const ZnRectangle*, bool, const ZnPoint*);
      if (auto code = ZnStatementOperation<Code>(context, "import", "Interface.ImportSnapshotOfObject"))
        code(context, operands.object, operands.rectangle, snapshot_.with_effects, operands.size);
    } else if (operands.window != nullptr) {
      using Code = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, const ZnRectangle*, const ZnPoint*);
      if (auto code = ZnStatementOperation<Code>(context, "import", "Interface.ImportSnapshotOfStack"))
        code(context, operands.window, operands.display, operands.rectangle, operands.size);
    } else {
      using Code = void (*)(ZnExecContext&, const ZnRectangle*, const ZnPoint*);
      if (auto code = ZnStatementOperation<Code>(context, "import", "Interface.ImportSnapshotOfScreen"))
        code(context, operands.rectangle, operands.size);
    }
  }

  // The container, when one was written: a card or a group (131 otherwise).
  bool Container(ZnExecContext& context, ZnObjectBase** r_container) {
    *r_container = nullptr;
    // True with a null container means none was written. False means one was written but cannot be
    // used, and the error is already raised, so callers must check the return value before the
    // pointer.
    if (container_ == nullptr) return true;
    ZnObjectBase* object = Resolve(context, container_, kExecErrorImportContainer);
    if (object == nullptr) return false;
    // Types 46 and 48 pass. Any other object raises the same error as one that was not found.
    if (object->GetType() != kTypeCard && object->GetType() != kTypeGroup) {
      ZnExecContextThrow(context, kExecErrorImportContainer, nullptr);
      return false;
    }
    *r_container = object;
    return true;
  }

  void ExecWidget(ZnExecContext& context) {
    ZnArrayRef array = nullptr;
    if (!ZnExecContextEvalExprAsArray(context, source_, kExecErrorImportWidget, &array)) return;
    ZnObjectBase* container = nullptr;
    // The array is already held at this point, so a bad container skips the operation but not the
    // release below.
    if (Container(context, &container)) {
      using Code = void (*)(ZnExecContext&, ZnArrayRef, ZnObjectBase*);
      if (auto code = ZnStatementOperation<Code>(context, "import", "Interface.ImportWidgetFromArray"))
        code(context, array, container);
    }
    ZnValueRelease(array);
  }

  void ExecFile(ZnExecContext& context) {
    ZnStringRef path = nullptr;
    if (!ZnExecContextEvalOptionalExprAsNullableString(context, source_, kExecErrorImportValue, &path)) return;
    using PathCode = void (*)(ZnExecContext&, ZnStringRef);
    // Formats 1, 10, 3 and 9 each have an operation that takes the path alone. Everything else
    // gives null here and is imported as an image.
    const char* clip = format_ == kFormatAudioClip   ? "Interface.ImportAudioClip"
                       : format_ == kFormatVideoClip ? "Interface.ImportVideoClip"
                       : format_ == kFormatEps       ? "Legacy.ImportEps"
                       : format_ == kFormatStack     ? "Legacy.ImportHypercardStack"
                                                     : nullptr;
    if (clip != nullptr) {
      // A container or mask written with one of these formats is not evaluated.
      if (auto code = ZnStatementOperation<PathCode>(context, "import", clip)) code(context, path);
    } else {
      ZnObjectBase* container = nullptr;
      ZnStringRef mask = nullptr;
      // The container comes first. If it fails the mask is not evaluated and stays null, so the
      // release below has nothing to do.
      if (Container(context, &container) &&
          ZnExecContextEvalOptionalExprAsNullableString(context, mask_, kExecErrorImportValue, &mask)) {
        using Code = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, ZnObjectBase*);
        if (auto code = ZnStatementOperation<Code>(context, "import", "Interface.ImportImage"))
          code(context, path, mask, container);
      }
      if (mask != nullptr) ZnValueRelease(mask);
    }
    if (path != nullptr) ZnValueRelease(path);
  }

  uint32_t format_ = kFormatNone;
  SnapshotClause snapshot_;
  ZnExpression* source_ = nullptr;
  ZnExpression* mask_ = nullptr;
  ZnChunk* container_ = nullptr;
};

// One template gives both statements a creator with the signature the factory expects. The
// argument is ignored, and the result is null when memory runs out.
template <typename Statement>
ZnStatement* Make(uint32_t) {
  return new (std::nothrow) Statement();
}

}  // namespace

void ZnImageTransferStatementsRegister() {
  // The creators are registered under ids 39 and 52; until this has run, the factory has no entry
  // from here for either statement.
  ZnStatementFactoryRegister(39, Make<ZnExportStatement>);
  ZnStatementFactoryRegister(52, Make<ZnImportStatement>);
}
