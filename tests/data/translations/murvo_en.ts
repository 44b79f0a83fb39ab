<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_TW">
<context>
    <name>Murvo</name>
    <message>
        <source>正式郵件</source>
        <translation>Formal mail (test)</translation>
    </message>
    <message>
        <source>商務信件格式</source>
        <translation>Business letters (test)</translation>
    </message>
    <message>
        <source>人名</source>
        <translation>People (test)</translation>
    </message>
</context>
</TS>
