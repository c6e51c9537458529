// The function factory: a function id becomes a new node of its class.
// The no-parameter, one-parameter and list classes are made from the id's
// row; the classes with forms of their own by id.
#include <new>

#include "functions/function_nodes.h"
#include "script/expression_classes.h"
#include "script/function_table.h"

namespace {

// The running mode's functions: the installer mode has none.
ZnExpression* ZnModeNewFunction(int16_t) { return nullptr; }

ZnFunction* NewOwnFunction(int16_t id) {
  switch (id) {
    case 5:
      return new (std::nothrow) ZnFuncAnnuity();
    case 9:
      return new (std::nothrow) ZnFuncAtan2();
    case 11:
    case 84:
      return new (std::nothrow) ZnFuncScripts(id == 84);
    case 12:
      return new (std::nothrow) ZnFuncBaseConvert();
    case 16:
      return new (std::nothrow) ZnFuncBinaryDecode();
    case 17:
      return new (std::nothrow) ZnFuncBinaryEncode();
    case 19:
      return new (std::nothrow) ZnFuncChunkOffset(kZnChunkOffsetByte);
    case 37:
      return new (std::nothrow) ZnFuncChunkOffset(kZnChunkOffsetCodepoint);
    case 38:
      return new (std::nothrow) ZnFuncChunkOffset(kZnChunkOffsetCodeunit);
    case 40:
      return new (std::nothrow) ZnFuncCommandArguments();
    case 42:
      return new (std::nothrow) ZnFuncCommandName();
    case 44:
      return new (std::nothrow) ZnFuncCompound();
    case 48:
      return new (std::nothrow) ZnFuncCopyResource();
    case 53:
      return new (std::nothrow) ZnFuncDeleteResource();
    case 54:
      return new (std::nothrow) ZnFuncFolders();
    case 64:
      return new (std::nothrow) ZnFuncExists();
    case 70:
      return new (std::nothrow) ZnFuncFiles();
    case 75:
      return new (std::nothrow) ZnFuncFontNames();
    case 77:
      return new (std::nothrow) ZnFuncFontStyles();
    case 78:
      return new (std::nothrow) ZnFuncFormat();
    case 86:
      return new (std::nothrow) ZnFuncGetResource();
    case 87:
      return new (std::nothrow) ZnFuncGetResources();
    case 97:
      return new (std::nothrow) ZnFuncHostNameToAddress();
    case 99:
      return new (std::nothrow) ZnFuncIntersect();
    case 102:
      return new (std::nothrow) ZnFuncChunkOffset(kZnChunkOffsetItem);
    case 103:
      return new (std::nothrow) ZnFuncKeys();
    case 107:
      return new (std::nothrow) ZnFuncChunkOffset(kZnChunkOffsetLine);
    case 118:
    case 119:
      return new (std::nothrow) ZnFuncMatch(id == 118);
    case 120:
      return new (std::nothrow) ZnFuncMatrixMultiply();
    case 122:
      return new (std::nothrow) ZnFuncMciSendString();
    case 132:
      return new (std::nothrow) ZnFuncMouse();
    case 152:
      return new (std::nothrow) ZnFuncChunkOffset(kZnChunkOffsetChar);
    case 159:
      return new (std::nothrow) ZnFuncOwner();
    case 161:
      return new (std::nothrow) ZnFuncChunkOffset(kZnChunkOffsetParagraph);
    case 174:
      return new (std::nothrow) ZnFuncQueryRegistry();
    case 178:
      return new (std::nothrow) ZnFuncReplaceText();
    case 180:
      return new (std::nothrow) ZnFuncRound();
    case 186:
    case 187:
      return new (std::nothrow) ZnFuncScreenRects(id == 187);
    case 192:
      return new (std::nothrow) ZnFuncSelectedButton();
    case 193:
      return new (std::nothrow) ZnFuncSelected(kZnSelectedChunk);
    case 196:
      return new (std::nothrow) ZnFuncSelected(kZnSelectedLine);
    case 197:
      return new (std::nothrow) ZnFuncSelected(kZnSelectedLoc);
    case 198:
      return new (std::nothrow) ZnFuncSelected(kZnSelectedText);
    case 200:
      return new (std::nothrow) ZnFuncChunkOffset(kZnChunkOffsetSentence);
    case 201:
      return new (std::nothrow) ZnFuncSetRegistry();
    case 202:
      return new (std::nothrow) ZnFuncSetResource();
    case 214:
      return new (std::nothrow) ZnFuncStatRound();
    case 219:
      return new (std::nothrow) ZnFuncTarget();
    case 233:
      return new (std::nothrow) ZnFuncTextDecode();
    case 234:
      return new (std::nothrow) ZnFuncTextEncode();
    case 235:
      return new (std::nothrow) ZnFuncTextHeightSum();
    case 240:
      return new (std::nothrow) ZnFuncChunkOffset(kZnChunkOffsetToken);
    case 241:
      return new (std::nothrow) ZnFuncTopStack();
    case 243:
      return new (std::nothrow) ZnFuncChunkOffset(kZnChunkOffsetTrueWord);
    case 246:
      return new (std::nothrow) ZnFuncUniDecode();
    case 247:
      return new (std::nothrow) ZnFuncUniEncode();
    case 251:
      return new (std::nothrow) ZnFuncValue();
    case 257:
      return new (std::nothrow) ZnFuncWithin();
    case 258:
      return new (std::nothrow) ZnFuncChunkOffset(kZnChunkOffsetWord);
    case 261:
      return new (std::nothrow) ZnFuncHttpProxyForUrl();
    case 262:
      return new (std::nothrow) ZnFuncArrayEncode();
    case 266:
    case 267:
      return new (std::nothrow) ZnFuncControlAtLoc(id == 267);
    case 268:
      return new (std::nothrow) ZnFuncUuid();
    case 269:
    case 270:
      return new (std::nothrow) ZnFuncMeasureText(id == 270);
    case 271:
      return new (std::nothrow) ZnFuncNormalizeText();
    case 272:
      return new (std::nothrow) ZnFuncCodepointProperty();
    case 273:
      return new (std::nothrow) ZnFuncVectorDotProduct();
    default:
      return nullptr;
  }
}

}  // namespace

ZnExpression* ZnNewFunction(int16_t id) {
  const ZnFunctionRow* row = ZnFunctionRowFind(id);
  if (row == nullptr) return ZnModeNewFunction(id);
  ZnFunction* node = nullptr;
  switch (row->shape) {
    case kZnFunctionShapeNoParameter:
      return new (std::nothrow) ZnFuncNoParameter(*row);
    case kZnFunctionShapeOneParameter:
      return new (std::nothrow) ZnUnaryFunction(*row);
    case kZnFunctionShapeParameterList:
      return new (std::nothrow) ZnListFunction(*row);
    default:
      node = NewOwnFunction(id);
      if (node != nullptr) node->row = row;
      return node;
  }
}
