# The host's Windows pieces, shared by the program's build and the test program that
# host/win32/tests cross-compiles and runs under Wine. The portable ones also build elsewhere.
set(kestrolan_win32_dir ${CMAKE_CURRENT_LIST_DIR})
set(kestrolan_win32_portable_sources
  ${kestrolan_win32_dir}/title_bar_theme.cpp
  ${kestrolan_win32_dir}/window_rect.cpp)
set(kestrolan_win32_sources
  ${kestrolan_win32_portable_sources}
  ${kestrolan_win32_dir}/com_apartment.cpp
  ${kestrolan_win32_dir}/command_line.cpp
  ${kestrolan_win32_dir}/console.cpp
  ${kestrolan_win32_dir}/single_instance.cpp
  ${kestrolan_win32_dir}/title_bar_theme_win.cpp
  ${kestrolan_win32_dir}/window_rect_win.cpp)
set(kestrolan_win32_libraries dwmapi ole32 shcore shell32 user32 advapi32)
