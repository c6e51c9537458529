// Arrays as matrices and vectors: extents, transpose, matrix product and
// dot product, with the errors of arrays that are none of these.
#include "runtime/arrays_matrix.h"

#include "script/exec_value.h"

#include <map>
#include <string>

#include "runtime_test_support.h"
#include "test_values.h"

namespace {

// Builds small arrays from key and value strings, runs the matrix and vector operations on them
// and compares the results as text. Keys such as "2,1" carry the row and column. The fixture turns
// arrays into sorted text and back, so the tests do not depend on storage order. Error cases check
// the first error number and also that the output was left untouched.
class ArraysMatrixTest : public RuntimeTest {
 protected:
  // An array of the keys and values given (numbers stay strings).
  static ZnArrayRef Make(const std::map<std::string, std::string>& elements) {
    ZnArrayRef array = nullptr;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot stand in
    // a function that returns one.
    EXPECT_TRUE(ZnArrayCreateMutable(&array));
    for (const auto& [key, value] : elements) {
      Held name(MakeName(key));
      Held text(MakeString(value));
      EXPECT_TRUE(ZnArrayStoreValue(array, true, static_cast<ZnNameRef>(name.get()), text.get()));
    }
    ZnArrayRef result = nullptr;
    // Takes over the mutable array, so only the copy is left for the caller to release.
    EXPECT_TRUE(ZnArrayCopyAndRelease(array, &result));
    return result;
  }
  // The array as "key=value" pairs in key order.
  std::string Text(ZnArrayRef array) {
    // The map sorts keys as text, so "10,1" would come before "2,1"; the single-digit keys used
    // here read in their natural order.
    std::map<std::string, std::string> sorted;
    uint32_t position = 0;
    ZnNameRef key;
    ZnValueRef value;
    while (ZnArrayIterate(array, &position, &key, &value)) {
      ZnStringRef text = nullptr;
      EXPECT_TRUE(ZnExecConvertToString(context, value, &text));
      sorted[AsciiText(ZnNameGetString(key))] = AsciiText(text);
      ZnValueRelease(text);
    }
    std::string out;
    for (const auto& [key, value] : sorted) out += (out.empty() ? "" : " ") + key + "=" + value;
    return out;
  }
  std::string Extents(const std::map<std::string, std::string>& elements) {
    Held array(Make(elements));
    ZnStringRef extents = nullptr;
    ZnArraysEvalExtents(context, array.get(), &extents);
    std::string text = AsciiText(extents);
    ZnValueRelease(extents);
    return text;
  }
};

TEST_F(ArraysMatrixTest, Extents) {
  // One line for each dimension, holding its lowest and highest index.
  EXPECT_EQ(Extents({{"1,1", "a"}, {"1,2", "b"}, {"2,1", "c"}, {"2,2", "d"}}), "1,2\n1,2");
  // One key that is not a number leaves the whole array without extents.
  EXPECT_EQ(Extents({{"1,1", "a"}, {"1,2", "b"}, {"x", "c"}}), "");
  // Keys must agree on how many indexes they have; two and three do not mix.
  EXPECT_EQ(Extents({{"1,1", "a"}, {"1,2,3", "b"}}), "");
  EXPECT_EQ(Extents({}), "");
  // Gaps are allowed: only the lowest and highest index count, even when negative.
  EXPECT_EQ(Extents({{"3", "a"}, {"-2", "b"}}), "-2,3");
  // Three dimensions give three lines: the first index runs from 0 to 2, the second from -1 to 5
  // and the third stays at 1.
  EXPECT_EQ(Extents({{"0,5,1", "a"}, {"2,-1,1", "b"}}), "0,2\n-1,5\n1,1");
}

TEST_F(ArraysMatrixTest, Transpose) {
  Held matrix(Make({{"1,1", "a"}, {"1,2", "b"}, {"1,3", "c"}, {"2,1", "d"}, {"2,2", "e"}, {"2,3", "f"}}));
  ZnArrayRef transposed = nullptr;
  ZnArraysEvalTransposeMatrix(context, matrix.get(), &transposed);
  ASSERT_NE(transposed, nullptr);
  // Two rows of three become three rows of two: "b" moves from 1,2 to 2,1.
  EXPECT_EQ(Text(transposed), "1,1=a 1,2=d 2,1=b 2,2=e 3,1=c 3,2=f");
  ZnValueRelease(transposed);
  // Keys that do not fill their rectangle.
  Held diagonal(Make({{"1,1", "a"}, {"2,2", "b"}}));
  transposed = nullptr;
  ZnArraysEvalTransposeMatrix(context, diagonal.get(), &transposed);
  // The diagonal spans two by two but fills only two of those four cells.
  EXPECT_EQ(FirstErrorNumber(), 601);
  EXPECT_EQ(transposed, nullptr);
}

TEST_F(ArraysMatrixTest, MatrixProduct) {
  Held a(Make({{"1,1", "1"}, {"1,2", "2"}, {"1,3", "3"}, {"2,1", "4"}, {"2,2", "5"}, {"2,3", "6"}}));
  Held b(Make({{"1,1", "7"}, {"1,2", "8"}, {"2,1", "9"}, {"2,2", "10"}, {"3,1", "11"}, {"3,2", "12"}}));
  ZnArrayRef product = nullptr;
  ZnArraysEvalMatrixMultiply(context, a.get(), b.get(), &product);
  ASSERT_NE(product, nullptr);
  // The first cell is 1*7 + 2*9 + 3*11 = 58, and the one below it 4*7 + 5*9 + 6*11 = 139.
  EXPECT_EQ(Text(product), "1,1=58 1,2=64 2,1=139 2,2=154");
  ZnValueRelease(product);

  product = nullptr;
  ZnArraysEvalMatrixMultiply(context, kZnEmptyArray, kZnEmptyArray, &product);
  // Two empty arrays are no error: their product is the empty array.
  EXPECT_EQ(product, kZnEmptyArray);
  ZnValueRelease(product);

  // From 0 against from 1; sizes that do not fit; not numbers; one empty.
  Held from_zero(Make({{"0,0", "1"}, {"0,1", "2"}, {"1,0", "3"}, {"1,1", "4"}, {"2,0", "5"}, {"2,1", "6"}}));
  Held words(Make({{"1,1", "x"}, {"1,2", "y"}, {"2,1", "z"}, {"2,2", "w"}, {"3,1", "v"}, {"3,2", "u"}}));
  // The second pair multiplies a two by three matrix by itself, where three columns meet two rows.
  for (auto [left, right] : {std::pair{a.get(), from_zero.get()}, std::pair{a.get(), a.get()},
                             std::pair{a.get(), words.get()}, std::pair{a.get(), kZnEmptyArray}}) {
    // Clears the error of the pair before, so that the number checked belongs to this one.
    Reset();
    product = nullptr;
    ZnArraysEvalMatrixMultiply(context, left, right, &product);
    EXPECT_EQ(FirstErrorNumber(), 305);
    EXPECT_EQ(product, nullptr);
  }
}

TEST_F(ArraysMatrixTest, DotProduct) {
  Held first(Make({{"1", "2"}, {"2", "3"}}));
  Held second(Make({{"1", "4"}, {"2", "5"}, {"3", "9"}}));
  double product = 0;
  ZnArraysEvalVectorDotProduct(context, first.get(), second.get(), &product);
  // 2*4 + 3*5 = 23: the third element of the second vector has no partner in the first and is
  // passed over.
  EXPECT_EQ(product, 23);
  Held short_one(Make({{"1", "4"}}));
  product = -1;
  ZnArraysEvalVectorDotProduct(context, first.get(), short_one.get(), &product);
  // The other way round is an error: key 2 of the first vector is missing from the second.
  EXPECT_EQ(FirstErrorNumber(), 891);
  // The preset -1 shows that a failed call does not write the product.
  EXPECT_EQ(product, -1);
  Reset();
  Held word(Make({{"1", "x"}, {"2", "3"}}));
  ZnArraysEvalVectorDotProduct(context, word.get(), second.get(), &product);
  EXPECT_EQ(FirstErrorNumber(), 891);
}

}  // namespace
