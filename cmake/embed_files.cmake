# cmake -DOUT=file.cpp -DHEADER=file.h -DNAMESPACE=ns -DSYMBOL=name -DFILES="a;b" -P embed_files.cmake:
# writes a C++ source that holds each file's bytes, so a program carries them
# and reads no file of its own at run time. Each file is listed by its name
# (without its folder) in ns::name, an array of EmbeddedFile, and their number
# in ns::nameCount, both declared in HEADER.
set(body "")
set(table "")
set(index 0)
foreach(file IN LISTS FILES)
  get_filename_component(name ${file} NAME)
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n"
         bytes "${bytes}")
  string(APPEND body "const unsigned char kFile${index}[] = {\n${bytes}0};\n")
  string(APPEND table "    {\"${name}\", kFile${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUT}.new "// Made by cmake/embed_files.cmake; edit the files it names instead.\n"
  "#include \"${HEADER}\"\n\nnamespace ${NAMESPACE} {\nnamespace {\n${body}}  // namespace\n\n"
  "const EmbeddedFile ${SYMBOL}[] = {\n${table}};\nconst std::size_t ${SYMBOL}Count = ${index};\n\n"
  "}  // namespace ${NAMESPACE}\n")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
