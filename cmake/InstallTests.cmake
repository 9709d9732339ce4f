# The installed tree and the Debian package, each made and run in a temporary folder
# (scripts/install-test.sh). Not under the sanitizers: the package is the release's.
if(NOT HOPLANE_SANITIZE)
  add_test(NAME install-tree
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/install-test.sh tree ${CMAKE_BINARY_DIR})
  add_test(NAME install-deb
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/install-test.sh deb ${CMAKE_BINARY_DIR})
endif()

# The READMEs' help blocks and command tables against the tools' own --help.
if(Python3_Interpreter_FOUND)
  add_test(NAME readme-help
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/scripts/readme-help.py ${CMAKE_BINARY_DIR})
endif()
