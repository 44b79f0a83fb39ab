<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="zh_TW">
<context>
    <name>Murvo</name>
    <message>
        <source>設定…</source>
        <translation>설정…</translation>
    </message>
    <message>
        <source>正式郵件</source>
        <translation>격식 있는 이메일</translation>
    </message>
    <message>
        <source>商務信件格式</source>
        <translation>비즈니스 서신 형식</translation>
    </message>
    <message>
        <source>隨性聊天</source>
        <translation>캐주얼 채팅</translation>
    </message>
    <message>
        <source>口語化輕鬆語氣</source>
        <translation>편안한 구어체</translation>
    </message>
    <message>
        <source>條列筆記</source>
        <translation>글머리 메모</translation>
    </message>
    <message>
        <source>條列式重點整理</source>
        <translation>요점을 목록으로 정리</translation>
    </message>
    <message>
        <source>Vibe Coding</source>
        <translation>Vibe Coding</translation>
    </message>
    <message>
        <source>對 AI 程式助理下指令</source>
        <translation>AI 코딩 도우미에게 지시</translation>
    </message>
    <message>
        <source>翻譯為英文</source>
        <translation>영어로 번역</translation>
    </message>
    <message>
        <source>自然流暢英文翻譯</source>
        <translation>자연스럽고 매끄러운 영어 번역</translation>
    </message>
    <message>
        <source>人名</source>
        <translation>인명</translation>
    </message>
    <message>
        <source>品牌 / 產品</source>
        <translation>브랜드 / 제품</translation>
    </message>
    <message>
        <source>客戶 / 廠商</source>
        <translation>고객 / 거래처</translation>
    </message>
    <message>
        <source>技術 / 專業</source>
        <translation>기술 / 전문</translation>
    </message>
    <message>
        <source>地點</source>
        <translation>장소</translation>
    </message>
    <message>
        <source>專案</source>
        <translation>프로젝트</translation>
    </message>
</context>
</TS>
