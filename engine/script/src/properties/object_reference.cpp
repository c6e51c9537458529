// The object references of property references and "there is".
#include "script/object_reference.h"

#include "script/expression_parser.h"

ZnExpression* ZnNewObjectReference() {
  const ZnExpressionParserServices& services = ZnExpressionParserGetServices();
  return services.new_chunk != nullptr ? services.new_chunk() : nullptr;
}
