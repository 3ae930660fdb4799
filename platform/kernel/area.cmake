# Included by sorane_area for the kernel: file names go through iconv.
target_link_libraries(platform_kernel PUBLIC Iconv::Iconv)
