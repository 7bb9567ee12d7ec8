#pragma once

#include "fuzz/MemoryLink.h"

#include "support/FakeClock.h"
#include "support/TempFolder.h"
#include "tillpost/CommandLine.h"

// A receipt of every kind of line sent as the command line sends it, over a wire in memory,
// on a clock that moves only when the sender waits. The sender shows no errors, converts
// texts and keeps a check-number file.
class PrinterRun {
public:
    PrinterRun()
    {
        folder.Write("tillpost.ini", "[error]\r\nshow=0\r\n[main]\r\noem=1\r\n[log]\r\nfile=" + CheckNumberFile().string() + "\r\n");
        folder.Write("bon.txt", "BELUN\r\n"
                                "*PAINE ALBA              000010000000000350x01\r\n"
                                "+000000500x\r\n"
                                "-000000100x\r\n"
                                "S000010000x99\r\n"
                                "Pmultumim\r\n"
                                "rtext liber\r\n"
                                "; nimic de trimis\r\n"
                                "T0000004000NUMERA\r\n"
                                "END BELUN\r\n");
    }

    // The run's exit code.
    int Send(Wire& wire)
    {
        struct Silent : ErrorDisplay {
            void ShowError(const std::string&, const std::string&) override {}
        } display;
        Printer printer(SenderSettings(folder / "tillpost.ini"), display, clock,
                        [&](std::string_view, const LinkContext& context) {
                            return std::make_unique<MemoryLink>(context.clock, wire);
                        });
        return RunCommandLine(printer, (folder / "bon.txt").string(), "0", "COM1");
    }

    std::filesystem::path CheckNumberFile() const { return folder / "check.ini"; }

    TempFolder folder;
    FakeClock clock;
};
