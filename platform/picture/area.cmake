# PNG files through libpng, JPEG files through libjpeg-turbo.
target_link_libraries(${name} PUBLIC PNG::PNG JPEG::JPEG)
