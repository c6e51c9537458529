// The paint and cursor settings that name images: a brush, eraser or spray
// shape, a brush or pen pattern and a cursor beyond the built-in ones are
// images found by id from the object whose handler sets them.
#include "objects_test_support.h"

namespace objects_test {
namespace {

class InterfaceImagesTest : public ObjectsTest {};

TEST_F(InterfaceImagesTest, SettingsNameImagesSeenFromTheRunningHandlersObject) {
  path().AddControl(path().card, 140, "", kZnObjectTypeImage);
  path().AddControl(path().card, 400, "", kZnObjectTypeImage);
  path().AddControl(path().card, 2000, "", kZnObjectTypeImage);
  fixture::SetScript(path().button, Logged(R"(
on test
  Attempt "set the brush to 140"
  Attempt "set the eraser to 141"
  Attempt "set the spray to 2000"
  put the brush && the eraser && the spray & return after gLog
  Attempt "set the brushPattern to 400"
  Attempt "set the penPattern to 401"
  Attempt "set the penPattern to 2000"
  put the brushPattern && the penPattern & return after gLog
  Attempt "set the cursor to 2000"
  put the cursor & return after gLog
  Attempt "set the cursor to 2001"
  Attempt "set the cursor to 29"
  put the cursor & return after gLog
  Attempt "set the defaultCursor to 2000"
  Attempt "set the defaultCursor to 2001"
  put the defaultCursor & return after gLog
end test

on Attempt pStatement
  try
    do pStatement
    put pStatement & ": ok" & return after gLog
  catch e
    put pStatement & ":" && item 1 of line 1 of e & return after gLog
  end try
end Attempt
)"));
  Send(path().button, "test");
  EXPECT_EQ(Log(),
            "set the brush to 140: ok\n"
            "set the eraser to 141: 445\n"
            "set the spray to 2000: ok\n"
            "140 2 2000\n"
            "set the brushPattern to 400: ok\n"
            "set the penPattern to 401: 459\n"
            "set the penPattern to 2000: ok\n"
            "400 2000\n"
            "set the cursor to 2000: ok\n"
            "2000\n"
            "set the cursor to 2001: 451\n"
            "set the cursor to 29: ok\n"
            "29\n"
            "set the defaultCursor to 2000: ok\n"
            "set the defaultCursor to 2001: 451\n"
            "2000\n");
}

}  // namespace
}  // namespace objects_test
