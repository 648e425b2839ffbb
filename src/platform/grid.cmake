# The grid layer (model, view and its export) and the spreadsheet writers behind it.
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET GLOBAL xlsxwriter)
pkg_check_modules(GSF REQUIRED IMPORTED_TARGET GLOBAL libgsf-1)

add_library(kardo_grid_export STATIC
  grid_export/export_table.h grid_export/export_table.cpp
  grid_export/xlsx_writer.cpp
  grid_export/xls_writer.cpp
)
target_include_directories(kardo_grid_export PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(kardo_grid_export PUBLIC kardo_core PRIVATE PkgConfig::XLSXWRITER PkgConfig::GSF)

add_library(kardo_grid STATIC
  ui/grid/grid_column.h
  ui/grid/grid_data_model.h ui/grid/grid_data_model.cpp
  ui/grid/grid_view_model.h ui/grid/grid_view_model.cpp
  ui/grid/column_strip.h ui/grid/column_strip.cpp
  ui/grid/data_grid.h ui/grid/data_grid.cpp
)
target_link_libraries(kardo_grid PUBLIC kardo_platform_ui kardo_grid_export)
