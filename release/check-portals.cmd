@echo off
rem Checks the portal files in the Portals folder beside this file with portals-check.exe:
rem what will load, in which order, and what looks wrong. Changes no file.
setlocal
"%~dp0portals-check.exe" "%~dp0Portals"
set status=%errorlevel%
echo.
if "%status%"=="0" echo Every portal file reads cleanly.
if "%status%"=="1" echo Some portal files need a look: see the lines marked with ! above.
if "%status%"=="2" echo The Portals folder beside this file could not be read.
echo.
pause
exit /b %status%
