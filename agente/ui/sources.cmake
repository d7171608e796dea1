set(dir ${CMAKE_CURRENT_LIST_DIR})
list(APPEND AGENTE_UI_KIT ${dir}/canvas.cpp ${dir}/caption.cpp ${dir}/display_list.cpp ${dir}/scale.cpp ${dir}/scroll_text.cpp
  ${dir}/text_field.cpp ${dir}/text_measurer.cpp ${dir}/tray_icon.cpp)
# The stand-in paints display lists itself, with its own font (FreeType); Windows draws them with GDI.
list(APPEND AGENTE_UI_RASTER
  ${dir}/font_measurer.cpp ${dir}/glyph_cache.cpp ${dir}/rasterise.cpp ${dir}/symbol_glyphs.cpp ${dir}/text_layout.cpp)
list(APPEND AGENTE_TESTS ${dir}/tests/text_field_test.cpp ${dir}/tests/ui_kit_test.cpp ${dir}/tests/font_raster_test.cpp)
