#pragma once
// Hundreds of notebooks need more descriptors than the usual soft limit.
namespace tavelo::bench {

// Raises this process's open-file limit to its hard limit; the console and the sink the tool
// starts inherit it.
void raiseOpenFileLimit();

}  // namespace tavelo::bench
