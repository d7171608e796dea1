#include <gtest/gtest.h>

#include "professor/app/windows_description.h"

using tavelo::professor::describeWindows;

TEST(WindowsDescription, NamesWindows11ByItsBuildAndLeavesOutMissingParts) {
  struct Case {
    const char* product;
    const char* display;
    const char* build;
    const char* expected;
  };
  const Case cases[] = {
      {"Windows 10 Pro", "23H2", "22631", "Windows 11 Pro 23H2 build 22631"},
      {"Windows 10 Pro", "22H2", "19045", "Windows 10 Pro 22H2 build 19045"},
      {"Windows 10 Pro", "21H2", "21999", "Windows 10 Pro 21H2 build 21999"},
      {"Windows 10 Education", "", "22000", "Windows 11 Education build 22000"},  // no DisplayVersion
      {"Windows 10 Windows 10", "", "22621", "Windows 11 Windows 10 build 22621"},  // only the first
      {"Windows 7 Professional", "", "7601", "Windows 7 Professional build 7601"},
      {"Windows 10 Pro", "", "22000x", "Windows 10 Pro build 22000x"},  // not a number
      {"", "", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(describeWindows(c.product, c.display, c.build), c.expected) << c.product << "/" << c.build;
}
