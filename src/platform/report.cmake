# The banded report layer: bands over a query or a table model, painted with QPainter,
# printed with QPrinter and saved as PDF.
add_library(kardo_report STATIC
  report/data.h report/data.cpp
  report/elements.h report/elements.cpp
  report/report.h report/report.cpp
)
target_link_libraries(kardo_report PUBLIC kardo_platform_ui Qt6::PrintSupport)
