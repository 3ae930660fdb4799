# The headless backend saves its screen through libpng.
target_link_libraries(${name} PUBLIC PNG::PNG)
