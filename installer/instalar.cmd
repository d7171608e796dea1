@echo off
rem Installs this package on the notebook (as administrator); passes its options on, /S among them.
start "" /wait "%~dp0tavelo-notebook-setup.exe" %*
exit /b %errorlevel%
