# Script mode: cmake -DOUTPUT=<file.cpp> -DFUNCTION=<name> -DHEADER=<header> -DFOLDER=<folder in the data
# folder> -DFILES=<a;b;...> -P JxEmbedFiles.cmake
# Writes a source file that defines the function (declared in the header): every file as a pair of its name below the
# data folder (FOLDER/<file name>) and its bytes, in the order given. The bytes are written as
# numbers, so any content compiles.
set(content "// Written by cmake/JxEmbedFiles.cmake from the files it lists; not edited by hand.\n")
string(APPEND content "#include \"${HEADER}\"\n\n")
string(APPEND content "std::vector<std::pair<std::string, std::string>> ${FUNCTION}()\n{\n")
string(APPEND content "    std::vector<std::pair<std::string, std::string>> files;\n")
foreach(path IN LISTS FILES)
  get_filename_component(name ${path} NAME)
  file(READ ${path} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND content "    {\n        static const char bytes[] = {${bytes} 0};\n")
  string(APPEND content "        files.emplace_back(\"${FOLDER}/${name}\", std::string(bytes, ${size}));\n    }\n")
endforeach()
string(APPEND content "    return files;\n}\n")
file(WRITE ${OUTPUT}.tmp "${content}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
