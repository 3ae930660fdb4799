// The picture show's costs. Goals: loading a file takes at most twice one
// read of its bytes plus one pass over its pixels; a picture's start (from
// the file asked for to its first frame, the worker's reading, decoding and
// scaling included) from a 1920 x 1080 file stays inside the 50 ms tick;
// that from a 4000 x 3000 JPEG photo, decoded and scaled to 1440 x 1080,
// takes at most 150 ms and half of ImageMagick's `convert -resize
// 1920x1080` of the same file, and a 6000 x 4000 PNG photo's at most
// ImageMagick's; the tick that shows a picture the worker has ready stays
// under 10 ms; transition ticks at 3840 x 2160 stay under 5 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/module.h"
#include "platform/picture/piece_reader.h"
#include "scene_screen.h"
#include "scenes/bmp_loader.h"
#include "scenes/picture_show.h"
#include "scenes/random_range.h"
#include "sorane_resources.h"

namespace {

namespace fs = std::filesystem;

void PutLittleEndian(std::vector<unsigned char>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back((unsigned char)(value >> (8 * i)));
}

// A bottom-up file of 24 or 8 bits (a grey ramp of 256 colours) with a
// pattern in every byte, so that no part of it is cheap to move.
fs::path WriteBmpFile(const fs::path& folder, int width, int height, int bitCount)
{
    const int colours = bitCount == 8 ? 256 : 0;
    const std::uint32_t line = std::uint32_t(width * bitCount / 8 + 3) / 4 * 4;
    const std::uint32_t bitsOffset = 54 + 4 * colours;
    std::vector<unsigned char> file = {'B', 'M'};
    PutLittleEndian(file, bitsOffset + line * height, 4);
    PutLittleEndian(file, 0, 4);
    PutLittleEndian(file, bitsOffset, 4);
    for (std::uint32_t field : {40u, std::uint32_t(width), std::uint32_t(height)})
        PutLittleEndian(file, field, 4);
    PutLittleEndian(file, 1, 2);
    PutLittleEndian(file, std::uint32_t(bitCount), 2);
    for (int field = 0; field < 6; ++field)
        PutLittleEndian(file, 0, 4);
    for (int i = 0; i < colours; ++i)
        PutLittleEndian(file, std::uint32_t(i * 0x010101), 4);
    for (int y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < line; ++x)
            file.push_back((unsigned char)(x * 7 + y * 3));
    const fs::path path =
        folder / (std::to_string(width) + "x" + std::to_string(height) + "-" + std::to_string(bitCount) + ".bmp");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    return path;
}

struct BenchFiles {
    BenchFiles()
    {
        char pattern[] = "/tmp/sorane-bench-pictures-XXXXXX";
        folder = mkdtemp(pattern);
        fullHd24 = WriteBmpFile(folder, 1920, 1080, 24);
        large8 = WriteBmpFile(folder, 4000, 3000, 8);
        fs::create_directory(folder / "4k");
        WriteBmpFile(folder / "4k", 3840, 2160, 24);
        fs::create_directory(folder / "hd");
        WriteBmpFile(folder / "hd", 1920, 1080, 24);
        fs::create_directory(folder / "photo");
        photo = folder / "photo" / "4000x3000.jpg";
        // A photo's detail everywhere, not a smooth ramp that costs the
        // decoder little.
        const std::string make = std::string(SORANE_IMAGEMAGICK) +
                                 " -seed 1 -size 4000x3000 plasma:fractal -blur 0x1 " + "-quality 90 '" +
                                 photo.string() + "'";
        madePhoto = std::system(make.c_str()) == 0;
        fs::create_directory(folder / "png");
        png = folder / "png" / "6000x4000.png";
        const std::string makePng = std::string(SORANE_IMAGEMAGICK) +
                                    " -seed 1 -size 6000x4000 plasma:fractal -blur 0x1 '" + png.string() + "'";
        madePng = std::system(makePng.c_str()) == 0;
    }
    ~BenchFiles() { fs::remove_all(folder); }

    fs::path folder, fullHd24, large8, photo, png;
    bool madePhoto = false, madePng = false;
};

BenchFiles* files;

// The floor: the same bytes in one read.
void PlainRead(benchmark::State& state, const fs::path* path)
{
    std::vector<char> bytes(fs::file_size(*path));
    for (auto _ : state) {
        int fd = open(path->c_str(), O_RDONLY);
        benchmark::DoNotOptimize(read(fd, bytes.data(), bytes.size()));
        close(fd);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

// The other floor: one pass over a fresh 32-bit picture of that size, as
// the bitmap the loader returns must be made and written.
void PixelPass(benchmark::State& state)
{
    const std::size_t pixels = std::size_t(state.range(0)) * std::size_t(state.range(1));
    for (auto _ : state) {
        std::unique_ptr<std::uint32_t[]> picture(new std::uint32_t[pixels]);
        for (std::size_t i = 0; i < pixels; ++i)
            picture[i] = std::uint32_t(i * 0x010101);
        benchmark::DoNotOptimize(picture.get());
    }
}

void LoadFile(benchmark::State& state, const fs::path* path)
{
    SceneScreen screen(1920, 1080);
    for (auto _ : state) {
        HBITMAP bitmap = LoadBmpFile(sceneContext.screenDc, path->c_str());
        if (!bitmap)
            state.SkipWithError("refused");
        DeleteObject(bitmap);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(fs::file_size(*path)));
}

std::string Directory(const char* name)
{
    return (files->folder / name).string() + "/";
}

bool Made(const char* folder)
{
    const std::string name(folder);
    return (name != "photo" || files->madePhoto) && (name != "png" || files->madePng);
}

// A picture's start, from a cold worker: the ticks from the file asked for
// to the one that shows its first frame (black screen, the search, the
// worker's reading, decoding and scaling, the bitmap, the first piece),
// ticked without pause.
void PictureStart(benchmark::State& state, const char* folder)
{
    if (!Made(folder)) {
        state.SkipWithError("ImageMagick made no photo");
        return;
    }
    HINSTANCE instance = plat::LoadModuleImage(kSoraneModule);
    {
        SceneScreen screen(1920, 1080, instance);
        const std::string directory = Directory(folder);
        for (auto _ : state) {
            state.PauseTiming();
            PictureShowEnd();
            pictureShowState.revealPhase = 0;
            state.ResumeTiming();
            do
                PictureShowTick(HWND(), sceneContext.screenDc, sceneContext.bufferDc, 0, 0, 1920, 1080,
                                directory.c_str(), instance);
            while (pictureShowState.revealPhase == 0);
        }
        PictureShowEnd();
    }
    plat::FreeModuleImage(instance);
}

// The one tick that shows a picture the worker has ready: all the program's
// thread pays for it.
void ReadyPictureTick(benchmark::State& state, const char* folder)
{
    if (!Made(folder)) {
        state.SkipWithError("ImageMagick made no photo");
        return;
    }
    HINSTANCE instance = plat::LoadModuleImage(kSoraneModule);
    {
        SceneScreen screen(1920, 1080, instance);
        const std::string directory = Directory(folder);
        auto tick = [&] {
            PictureShowTick(HWND(), sceneContext.screenDc, sceneContext.bufferDc, 0, 0, 1920, 1080, directory.c_str(),
                            instance);
        };
        for (auto _ : state) {
            state.PauseTiming();
            PictureShowEnd();  // nothing got ready ahead
            pictureShowState.revealPhase = 0;
            tick();  // asks
            plat::picture::WaitForPreparedPicture();
            state.ResumeTiming();
            tick();
        }
        PictureShowEnd();
    }
    plat::FreeModuleImage(instance);
}

// The peer: ImageMagick reading the same photo and scaling it to fit the
// same screen, its output thrown away.
void ImageMagickResize(benchmark::State& state, const fs::path* path)
{
    const std::string command = std::string(SORANE_IMAGEMAGICK) + " '" + path->string() + "' -resize 1920x1080 null:";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("convert failed");
}

// Transition k's ticks on a 3840 x 2160 picture that fills the screen (no
// draw for the place); the starts are left out of the time.
void TransitionTick(benchmark::State& state)
{
    const short k = short(state.range(0));
    unsigned seed = 1;
    for (;; ++seed) {
        srand(seed);
        if (rnd(transitionCount) == k)
            break;
    }
    HINSTANCE instance = plat::LoadModuleImage(kSoraneModule);
    {
        SceneScreen screen(3840, 2160, instance);
        const std::string directory = Directory("4k");
        auto tick = [&] {
            PictureShowTick(HWND(), sceneContext.screenDc, sceneContext.bufferDc, 0, 0, 3840, 2160, directory.c_str(),
                            instance);
        };
        pictureShowState.revealPhase = holdTicks;
        for (auto _ : state) {
            if (pictureShowState.revealPhase == holdTicks) {
                state.PauseTiming();
                srand(seed);
                pictureShowState.revealPhase = 0;
                for (tick(); pictureShowState.revealPhase == 0; tick())
                    plat::picture::WaitForPreparedPicture();
                state.ResumeTiming();
            }
            tick();
        }
        PictureShowEnd();
    }
    plat::FreeModuleImage(instance);
}

}  // namespace

BENCHMARK(PixelPass)->Args({1920, 1080})->Args({4000, 3000})->Unit(benchmark::kMillisecond);
BENCHMARK(TransitionTick)->DenseRange(0, transitionCount - 1)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    BenchFiles made;
    files = &made;
    benchmark::RegisterBenchmark("PlainRead/1920x1080x24", PlainRead, &made.fullHd24)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LoadBmpFile/1920x1080x24", LoadFile, &made.fullHd24)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PlainRead/4000x3000x8", PlainRead, &made.large8)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LoadBmpFile/4000x3000x8", LoadFile, &made.large8)->Unit(benchmark::kMillisecond);
    for (auto [name, folder] :
         {std::pair{"bmp-1920x1080", "hd"}, {"jpeg-4000x3000", "photo"}, {"png-6000x4000", "png"}}) {
        benchmark::RegisterBenchmark((std::string("PictureStart/") + name).c_str(), PictureStart, folder)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        // Each tick waits, untimed, for a cold worker: a few are enough.
        benchmark::RegisterBenchmark((std::string("ReadyPictureTick/") + name).c_str(), ReadyPictureTick, folder)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(12);
    }
    benchmark::RegisterBenchmark("ImageMagickResize/jpeg-4000x3000", ImageMagickResize, &made.photo)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("ImageMagickResize/png-6000x4000", ImageMagickResize, &made.png)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
