# Turns one web file into a C++ source holding its bytes, so the console serves the panel from
# memory. Run as: cmake -DINPUT=file -DSOURCE=path-in-tree -DOUTPUT=file.cpp -DSYMBOL=name -P embed.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
# Every byte as \xHH: the next escape always starts with a backslash, so none runs into the next.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated at build time from ${SOURCE}; edit that file instead.\n"
  "#include <string_view>\n\n"
  "namespace tavelo::professor::web {\n\n"
  "std::string_view ${SYMBOL}() {\n"
  "  static constexpr std::string_view bytes{\n"
  "    \"${escaped}\",\n"
  "    ${size}};\n"
  "  return bytes;\n"
  "}\n\n"
  "}  // namespace tavelo::professor::web\n")
# Only a changed file touches the output, so an unchanged page is not recompiled.
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
