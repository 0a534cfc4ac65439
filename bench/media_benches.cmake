# Media: our PNG writer beside libpng (the yardstick: the platform links libpng only to read PNGs), and a
# picked 48-megapixel photo decoded at the workbench's size.
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)

add_executable(png_bench png_bench.cpp)
target_link_libraries(png_bench PRIVATE pindrel_bench_support benchmark::benchmark Qt6::Gui PkgConfig::LIBPNG)
# The composition's text is drawn in the system face the bundle copies.
target_compile_definitions(png_bench PRIVATE PINDREL_SYSTEM_FONT="${PINDREL_SYSTEM_FONT}")

add_executable(picked_photo_bench picked_photo_bench.cpp)
target_link_libraries(picked_photo_bench PRIVATE platform benchmark::benchmark PkgConfig::TURBOJPEG)
