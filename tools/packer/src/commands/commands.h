// The packer's commands. Each takes the arguments after its name and
// answers the process's exit status: 0, or 1 after a one-line message on
// standard error.
#pragma once

#include <string>
#include <vector>

using Arguments = std::vector<std::string>;

int RunBuild(const Arguments& arguments);
int RunList(const Arguments& arguments);
int RunVerify(const Arguments& arguments);
int RunMakePatch(const Arguments& arguments);

// Prints "kestrova-pack: <message>" and answers 1.
int Fail(const std::string& message);

extern const char kUsage[];
