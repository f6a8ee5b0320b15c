# cmake -DINPUT=file -DOUTPUT=file.cpp -DSYMBOL=Name -DHEADER=name.h -P embed_file.cmake
# Writes a C++ source that defines `const std::array<std::uint8_t, N> Name` in namespace
# vesperdial with the bytes of INPUT, so the program carries the file inside itself.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT} at build time; edit that file, not this one.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace vesperdial {\n\n"
  "const std::array<std::uint8_t, ${size}> ${SYMBOL} = {\n    ${bytes}\n};\n\n"
  "}  // namespace vesperdial\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
