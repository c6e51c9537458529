// play and prepare: start, step, pause and stop audio clips, video clips,
// players and video files; prepare also decodes images ahead of use. The
// work is done by the Multimedia and Graphics operations.
#include <new>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/chunk.h"
#include "engine/object_handle.h"
#include "script/error_list.h"
#include "script/expression_parser.h"
#include "script/statement.h"
#include "script/exec_context_ops.h"
#include "script/expression.h"
#include "script/keyword_tables.h"
#include "script/media_interface.h"
#include "script/media_statements.h"
#include "script/statement_factory.h"
#include "statements/files/statement_words.h"

namespace {

enum : uint16_t {
  kParseErrorPlayClip = 274,
  kParseErrorPlayLocation = 275,
  kParseErrorPlayOptions = 276,
  kParseErrorPlayTempo = 277,
  kParseErrorPlayContainer = 278,
};

enum : uint16_t {
  kExecErrorPlayClip = 391,
  kExecErrorPlayLocation = 392,
  kExecErrorPlayOptions = 393,
};

// The words of the play table.
enum : uint32_t {
  kWordAudioClip = 1,
  kWordBack = 2,
  kWordForward = 3,
  kWordLooping = 4,
  kWordOptions = 5,
  kWordPause = 6,
  kWordPlayer = 7,
  kWordResume = 8,
  kWordStep = 9,
  kWordStop = 10,
  kWordTempo = 11,
  kWordVideoClip = 12,
  kWordVideo = 13,
};

constexpr uint32_t kObjectTypeStack = 41;
constexpr uint32_t kObjectTypeImage = 54;
constexpr uint32_t kKindBackground = 45;
constexpr uint32_t kKindCard = 46;

// True (consumed) when the next word is the play table's word of that id.
bool SkipPlayWord(ZnScriptCursor& cursor, uint32_t id) {
  ZnScriptCursor before(cursor);
  const ZnKeywordEntry* entry = ZnStatementNextKeyword(cursor, kZnKeywordTablePlay);
  if (entry != nullptr && (entry->id & 0xFFFF) == id) return true;
  cursor = before;
  return false;
}

class ZnPlayStatement : public ZnStatement {
 public:
  explicit ZnPlayStatement(bool prepare) : prepare_(prepare) {}
  ~ZnPlayStatement() override {
    delete clip_;
    delete tempo_;
    delete location_;
    delete options_;
    delete container_;
  }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    if (prepare_) {
      ZnScriptCursor at_image(cursor);
      if (ZnStatementSkipWord(cursor, "image")) {
        if (ZnStatementSkipWord(cursor, "file")) {
          prepare_image_file_ = true;
          return ZnStatementParseExpression(cursor, kParseErrorPlayClip, &clip_) ? kZnParseNormal : kZnParseError;
        }
        // The word is the chunk's own.
        cursor = at_image;
        prepare_image_ = true;
        container_ = new (std::nothrow) ZnChunk(false);
        if (container_ == nullptr || container_->Parse(cursor, false) != kZnParseNormal)
          return ZnStatementFail(cursor, kParseErrorPlayContainer);
        return kZnParseNormal;
      }
    }
    if (SkipPlayWord(cursor, kWordVideo)) {
      video_ = true;
      return ZnStatementParseExpression(cursor, kParseErrorPlayClip, &clip_) ? kZnParseNormal : kZnParseError;
    }
    // The option words, each tried once, in this order.
    if (SkipPlayWord(cursor, kWordStep)) {
      video_ = true;
      if (SkipPlayWord(cursor, kWordForward)) {
        step_forward_ = true;
      } else if (SkipPlayWord(cursor, kWordBack)) {
        step_back_ = true;
      }
    }
    pause_ = SkipPlayWord(cursor, kWordPause);
    resume_ = SkipPlayWord(cursor, kWordResume);
    stop_ = SkipPlayWord(cursor, kWordStop);
    if (stop_ && !video_) {
      audio_ = true;
      return kZnParseNormal;
    }
    if (SkipPlayWord(cursor, kWordAudioClip)) audio_ = true;
    if (SkipPlayWord(cursor, kWordVideoClip)) video_ = true;
    if (ZnStatementSkipWord(cursor, "background") || ZnStatementSkipWord(cursor, "bg") ||
        ZnStatementSkipWord(cursor, "bkgnd")) {
      kind_ = kKindBackground;
    } else if (ZnStatementSkipWord(cursor, "card") || ZnStatementSkipWord(cursor, "cd")) {
      kind_ = kKindCard;
    }
    player_ = SkipPlayWord(cursor, kWordPlayer);
    if (ZnStatementSkipWord(cursor, "id")) selector_ = kZnMediaSelectorId;
    if (!audio_ && !video_ && !player_) audio_ = true;

    ZnStatementSkipWord(cursor, "url");
    ZnScriptCursor before(cursor);
    ++Znerrorsuppression;
    const bool has_clip = !cursor.AtLineEnd() && !AtPlayWord(cursor) &&
                          ZnScriptCursorParseExpressionOrNothing(cursor, false, true, &clip_);
    --Znerrorsuppression;
    ZnExecDropPendingError();
    if (!has_clip) {
      cursor = before;
      if ((step_forward_ || step_back_) || stop_) return kZnParseNormal;
      return ZnStatementFail(cursor, kParseErrorPlayClip);
    }
    if (ZnStatementSkipWord(cursor, "of") || ZnStatementSkipWord(cursor, "on")) {
      container_ = new (std::nothrow) ZnChunk(false);
      if (container_ == nullptr || container_->Parse(cursor, false) != kZnParseNormal)
        return ZnStatementFail(cursor, kParseErrorPlayContainer);
    }
    looping_ = SkipPlayWord(cursor, kWordLooping);
    if (!video_) {
      if (SkipPlayWord(cursor, kWordTempo)) {
        if (!ZnStatementParseExpression(cursor, kParseErrorPlayTempo, &tempo_)) return kZnParseError;
        // A trailing expression (the notes) is read and kept when it parses.
        ZnScriptCursor after_tempo(cursor);
        ++Znerrorsuppression;
        if (cursor.AtLineEnd() || !ZnScriptCursorParseExpressionOrNothing(cursor, false, true, &location_))
          cursor = after_tempo;
        --Znerrorsuppression;
        ZnExecDropPendingError();
      }
    } else {
      if (ZnStatementSkipWord(cursor, "at") &&
          !ZnStatementParseExpression(cursor, kParseErrorPlayLocation, &location_))
        return kZnParseError;
      if (SkipPlayWord(cursor, kWordOptions) &&
          !ZnStatementParseExpression(cursor, kParseErrorPlayOptions, &options_))
        return kZnParseError;
    }
    return kZnParseNormal;
  }

  void Exec(ZnExecContext& context) override {
    context.line = line;
    context.column = column;
    ZnResultClear();
    if (prepare_image_ || prepare_image_file_) {
      ExecPrepareImage(context);
      return;
    }
    if (clip_ == nullptr) {
      ExecWithoutClip(context);
      return;
    }
    ZnObjectBase* stack = nullptr;
    if (container_ != nullptr) {
      uint32_t part = 0;
      if (!container_->ResolveObject(context, true, &stack, &part) || stack == nullptr ||
          stack->GetType() != kObjectTypeStack) {
        ZnExecContextThrow(context, kExecErrorPlayClip, nullptr);
        return;
      }
    }
    ZnStringRef clip = nullptr;
    if (!ZnExecContextEvalExprAsString(context, clip_, kExecErrorPlayClip, &clip)) return;
    if (player_) {
      using Operate = void (*)(ZnExecContext&, ZnObjectBase*, uint32_t, ZnStringRef, uint32_t, uint32_t);
      if (auto operate = ZnStatementOperation<Operate>(context, "play", "Multimedia.PlayPlayerOperation"))
        operate(context, stack, selector_, clip, kind_, NamedClipOperation());
    } else if (video_ && NamedClipOperation() != kZnMediaOperationNone) {
      using Operate = void (*)(ZnExecContext&, ZnObjectBase*, uint32_t, ZnStringRef, uint32_t);
      if (auto operate = ZnStatementOperation<Operate>(context, "play", "Multimedia.PlayVideoOperation"))
        operate(context, stack, selector_, clip, NamedClipOperation());
    } else if (video_) {
      ExecVideo(context, stack, clip);
    } else {
      using Play = void (*)(ZnExecContext&, ZnObjectBase*, uint32_t, ZnStringRef, bool);
      if (auto play = ZnStatementOperation<Play>(context, "play", "Multimedia.PlayAudioClip"))
        play(context, stack, selector_, clip, looping_);
    }
    ZnValueRelease(clip);
  }

 private:
  // Whether the next word is one of the play table's that ends the clip
  // expression's place ("looping", "tempo", "options").
  static bool AtPlayWord(ZnScriptCursor& cursor) {
    ZnScriptCursor probe(cursor);
    const ZnKeywordEntry* entry = ZnStatementNextKeyword(probe, kZnKeywordTablePlay);
    if (entry == nullptr) return false;
    const uint32_t id = entry->id & 0xFFFF;
    return id == kWordLooping || id == kWordTempo || id == kWordOptions;
  }

  // For a named clip or player, pause wins over stepping.
  uint32_t NamedClipOperation() const {
    if (pause_) return kZnMediaOperationPause;
    if (step_forward_) return kZnMediaOperationStepForward;
    if (step_back_) return kZnMediaOperationStepBack;
    if (stop_) return kZnMediaOperationStop;
    if (resume_) return kZnMediaOperationResume;
    return kZnMediaOperationNone;
  }

  // For the last video, stepping wins over pause.
  uint32_t LastVideoOperation() const {
    if (step_forward_) return kZnMediaOperationStepForward;
    if (step_back_) return kZnMediaOperationStepBack;
    if (pause_) return kZnMediaOperationPause;
    if (stop_) return kZnMediaOperationStop;
    if (resume_) return kZnMediaOperationResume;
    return kZnMediaOperationNone;
  }

  void ExecPrepareImage(ZnExecContext& context) {
    if (prepare_image_file_) {
      ZnStringRef path = nullptr;
      if (!ZnExecContextEvalExprAsString(context, clip_, kExecErrorPlayClip, &path)) return;
      using Prepare = void (*)(ZnExecContext&, ZnStringRef);
      if (auto prepare = ZnStatementOperation<Prepare>(context, "prepare", "Graphics.PrepareImageFile"))
        prepare(context, path);
      ZnValueRelease(path);
      return;
    }
    ZnObjectBase* image = nullptr;
    uint32_t part = 0;
    if (!container_->ResolveObject(context, true, &image, &part) || image == nullptr ||
        image->GetType() != kObjectTypeImage) {
      ZnExecContextThrow(context, kExecErrorPlayClip, nullptr);
      return;
    }
    using Prepare = void (*)(ZnExecContext&, ZnObjectBase*);
    if (auto prepare = ZnStatementOperation<Prepare>(context, "prepare", "Graphics.PrepareImage"))
      prepare(context, image);
  }

  void ExecWithoutClip(ZnExecContext& context) {
    if (video_ || player_) {
      using Operate = void (*)(ZnExecContext&, uint32_t);
      if (auto operate = ZnStatementOperation<Operate>(context, "play", "Multimedia.PlayLastVideoOperation"))
        operate(context, LastVideoOperation());
      return;
    }
    using Stop = void (*)(ZnExecContext&);
    if (auto stop = ZnStatementOperation<Stop>(context, "play", "Multimedia.StopPlaying")) stop(context);
  }

  void ExecVideo(ZnExecContext& context, ZnObjectBase* stack, ZnStringRef clip) {
    ZnPoint point{0, 0};
    ZnPoint* location = &point;
    if (!ZnExecContextEvalOptionalExprAsPoint(context, location_, nullptr, kExecErrorPlayLocation, &location)) return;
    ZnStringRef options = nullptr;
    if (!ZnExecContextEvalOptionalExprAsString(context, options_, kZnEmptyString, kExecErrorPlayOptions, &options))
      return;
    using Play = void (*)(ZnExecContext&, ZnObjectBase*, uint32_t, ZnStringRef, bool, ZnPoint*, ZnStringRef);
    if (auto play = ZnStatementOperation<Play>(context, prepare_ ? "prepare" : "play",
                                               prepare_ ? "Multimedia.PrepareVideoClip" : "Multimedia.PlayVideoClip"))
      play(context, stack, selector_, clip, looping_, location, options);
    ZnValueRelease(options);
  }

  ZnExpression* clip_ = nullptr;
  // Read and kept; they change nothing when the statement runs.
  ZnExpression* tempo_ = nullptr;
  ZnExpression* location_ = nullptr;
  ZnExpression* options_ = nullptr;
  ZnChunk* container_ = nullptr;
  bool audio_ = false;
  bool video_ = false;
  bool player_ = false;
  bool pause_ = false;
  bool resume_ = false;
  bool step_forward_ = false;
  bool step_back_ = false;
  bool looping_ = false;
  bool stop_ = false;
  uint32_t kind_ = kKindCard;
  uint32_t selector_ = kZnMediaSelectorName;
  // "prepare" rather than "play"; and its image forms.
  bool prepare_ = false;
  bool prepare_image_ = false;
  bool prepare_image_file_ = false;
};

}  // namespace

void ZnMediaStatementsRegister() {
  ZnStatementFactoryRegister(75, [](uint32_t) -> ZnStatement* { return new (std::nothrow) ZnPlayStatement(false); });
  ZnStatementFactoryRegister(79, [](uint32_t) -> ZnStatement* { return new (std::nothrow) ZnPlayStatement(true); });
  ZnRecordStatementRegister();
}
