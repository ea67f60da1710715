# korvane_embed_text(<target> <text file> <symbol>): the text file's bytes as
# `extern const std::string_view <symbol>` compiled into the target, so that a
# program shows its built-in help from the same file the sysop may install in
# the game directory to replace it. Editing the file configures anew.
function(korvane_embed_text target file symbol)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} KORVANE_TEXT)
  set(KORVANE_SYMBOL ${symbol})
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/embedded_${symbol}.cc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/embedded_text.cc.in ${generated} @ONLY)
  target_sources(${target} PRIVATE ${generated})
endfunction()
