# Copies the game's fonts from the Debian font packages (scripts/setup.sh installs them) into the
# data folder: a friendly UI font (Comfortaa), an icon font (Font Awesome), a CJK font (WenQuanYi
# Micro Hei) and DejaVu Sans as the last fallback for other scripts.
set(QUILTRA_FONT_FILES
  comfortaa/Comfortaa-Regular.ttf
  comfortaa/Comfortaa-Bold.ttf
  font-awesome/fontawesome-webfont.ttf
  wqy/wqy-microhei.ttc
  dejavu/DejaVuSans.ttf)
set(font_sources "")
foreach(f ${QUILTRA_FONT_FILES})
  get_filename_component(fname ${f} NAME)
  find_file(font_${fname} ${f} PATHS /usr/share/fonts/truetype NO_DEFAULT_PATH)
  if(font_${fname})
    list(APPEND font_sources ${font_${fname}})
  else()
    message(WARNING "Font ${f} not found: run scripts/setup.sh (text falls back to the other fonts)")
  endif()
endforeach()
set(copy_fonts "")
if(font_sources)
  set(copy_fonts COMMAND ${CMAKE_COMMAND} -E copy_if_different ${font_sources} ${QUILTRA_DATA_DIR}/fonts/)
endif()
add_custom_target(quiltra_fonts ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILTRA_DATA_DIR}/fonts
  ${copy_fonts}
  COMMENT "Copying fonts into the data folder")
add_dependencies(quiltra_data quiltra_fonts)
