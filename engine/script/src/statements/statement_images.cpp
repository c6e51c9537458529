// flip, rotate and crop: the pixels of a named image, or the paint
// selection of the image being edited when none is named.
#include <new>

#include "engine/exec_context.h"
#include "engine/geometry.h"
#include "engine/object_handle.h"
#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/exec_context_ops.h"
#include "script/expression.h"
#include "script/image_statements.h"
#include "script/keyword_tables.h"
#include "script/statement.h"
#include "script/statement_factory.h"
#include "statements/files/statement_words.h"

namespace {

enum : uint16_t {
  kParseErrorCropImage = 72,
  kParseErrorCropRectangle = 73,
  kParseErrorFlipImage = 133,
  kParseErrorFlipDirection = 134,
  kParseErrorRotateImage = 352,
  kParseErrorRotateAngle = 353,
  kExecErrorCropImage = 136,
  kExecErrorCropRectangle = 137,
  kExecErrorFlipImage = 210,
  kExecErrorFlipNotAnImage = 211,
  kExecErrorRotateImage = 514,
  kExecErrorRotateAngle = 515,
};

constexpr uint32_t kTypeImage = 54;
constexpr uint32_t kDirectionHorizontal = 1;

// The image chunk that rotate and crop take when the next word is "image"
// or "img" (left for the chunk to read); none otherwise.
bool ParseOptionalImage(ZnScriptCursor& cursor, uint16_t error, ZnChunk** r_image) {
  ZnScriptCursor before(cursor);
  if (!ZnStatementSkipWord(cursor, "image") && !ZnStatementSkipWord(cursor, "img")) return true;
  cursor = before;
  if (ZnChunkParseNew(cursor, false, r_image)) return true;
  ZnStatementFail(cursor, error);
  return false;
}

// The object the chunk names, or null after raising the error.
ZnObjectBase* ResolveImage(ZnExecContext& context, ZnChunk* chunk, uint16_t error) {
  ZnObjectBase* object = nullptr;
  uint32_t part = 0;
  if (!chunk->GetObjectAndPart(context, &object, &part, true)) {
    ZnExecContextThrow(context, error, nullptr);
    return nullptr;
  }
  return object;
}

void AtStatement(ZnExecContext& context, const ZnStatement& statement) {
  context.line = statement.line;
  context.column = statement.column;
}

// ---- flip -------------------------------------------------------------------------------

class ZnFlipStatement : public ZnStatement {
 public:
  ~ZnFlipStatement() override { delete image_; }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    const ZnKeywordEntry* entry = ZnStatementNextKeyword(cursor, kZnKeywordTableFlip);
    if (entry == nullptr) {
      if (!ZnChunkParseNew(cursor, false, &image_)) return ZnStatementFail(cursor, kParseErrorFlipImage);
      entry = ZnStatementNextKeyword(cursor, kZnKeywordTableFlip);
      if (entry == nullptr) return ZnStatementFail(cursor, kParseErrorFlipDirection);
    }
    direction_ = entry->id & 0xFFFF;
    return kZnParseNormal;
  }

  void Exec(ZnExecContext& context) override {
    AtStatement(context, *this);
    const bool horizontal = direction_ == kDirectionHorizontal;
    if (image_ == nullptr) {
      using Selection = void (*)(ZnExecContext&, bool);
      if (auto code = ZnStatementOperation<Selection>(context, "flip", "Graphics.FlipSelection"))
        code(context, horizontal);
      return;
    }
    ZnObjectBase* image = ResolveImage(context, image_, kExecErrorFlipImage);
    if (image == nullptr) return;
    if (image->GetType() != kTypeImage) {
      ZnExecContextThrow(context, kExecErrorFlipNotAnImage, nullptr);
      return;
    }
    using Image = void (*)(ZnExecContext&, ZnObjectBase*, bool);
    if (auto code = ZnStatementOperation<Image>(context, "flip", "Graphics.FlipImage"))
      code(context, image, horizontal);
  }

 private:
  ZnChunk* image_ = nullptr;
  uint32_t direction_ = kDirectionHorizontal;
};

// ---- rotate -----------------------------------------------------------------------------

class ZnRotateStatement : public ZnStatement {
 public:
  ~ZnRotateStatement() override {
    delete angle_;
    delete image_;
  }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    if (!ParseOptionalImage(cursor, kParseErrorRotateImage, &image_)) return kZnParseError;
    ZnStatementSkipWord(cursor, "by");
    return ZnStatementParseExpression(cursor, kParseErrorRotateAngle, &angle_) ? kZnParseNormal : kZnParseError;
  }

  void Exec(ZnExecContext& context) override {
    AtStatement(context, *this);
    ZnObjectBase* image = nullptr;
    if (image_ != nullptr) {
      image = ResolveImage(context, image_, kExecErrorRotateImage);
      if (image == nullptr) return;
    }
    int32_t angle = 0;
    if (!ZnExecContextEvalExprAsInteger(context, angle_, kExecErrorRotateAngle, &angle)) return;
    if (image == nullptr) {
      using Selection = void (*)(ZnExecContext&, int32_t);
      if (auto code = ZnStatementOperation<Selection>(context, "rotate", "Graphics.RotateSelection"))
        code(context, angle);
      return;
    }
    using Image = void (*)(ZnExecContext&, ZnObjectBase*, int32_t);
    if (auto code = ZnStatementOperation<Image>(context, "rotate", "Graphics.RotateImage"))
      code(context, image, angle);
  }

 private:
  ZnExpression* angle_ = nullptr;
  ZnChunk* image_ = nullptr;
};

// ---- crop -------------------------------------------------------------------------------

class ZnCropStatement : public ZnStatement {
 public:
  ~ZnCropStatement() override {
    delete rectangle_;
    delete image_;
  }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    if (!ParseOptionalImage(cursor, kParseErrorCropImage, &image_)) return kZnParseError;
    ZnStatementSkipWord(cursor, "to");
    return ZnStatementParseExpression(cursor, kParseErrorCropRectangle, &rectangle_) ? kZnParseNormal
                                                                                     : kZnParseError;
  }

  void Exec(ZnExecContext& context) override {
    AtStatement(context, *this);
    ZnObjectBase* image = nullptr;
    ZnRectangle rectangle = {0, 0, 0, 0};
    if (image_ != nullptr) {
      image = ResolveImage(context, image_, kExecErrorCropImage);
      if (image == nullptr) return;
      if (!ZnExecContextEvalExprAsRectangle(context, rectangle_, kExecErrorCropRectangle, &rectangle)) return;
    }
    using Crop = void (*)(ZnExecContext&, ZnObjectBase*, ZnRectangle);
    if (auto code = ZnStatementOperation<Crop>(context, "crop", "Graphics.CropImage")) code(context, image, rectangle);
  }

 private:
  ZnExpression* rectangle_ = nullptr;
  ZnChunk* image_ = nullptr;
};

template <typename Statement>
ZnStatement* Make(uint32_t) {
  return new (std::nothrow) Statement();
}

}  // namespace

void ZnImageStatementsRegister() {
  ZnStatementFactoryRegister(42, Make<ZnFlipStatement>);
  ZnStatementFactoryRegister(102, Make<ZnRotateStatement>);
  ZnStatementFactoryRegister(21, Make<ZnCropStatement>);
}
